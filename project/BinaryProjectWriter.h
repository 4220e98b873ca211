#pragma once
// The bytes of a binary project file of version 2: the header, items 1 to 49
// and 512 zero bytes. The version-3 part is never written.
#include "project/BinaryProject.h"
#include <string>

std::string BinaryProjectBytes(const BinaryProject& project);

// Writes the file, replacing an existing one only when the whole file has
// been written. Returns false when it could not be written, with the
// system's reason in `reason` when one is given.
bool WriteBinaryProjectFile(const QString& path, const BinaryProject& project, QString* reason = nullptr);
