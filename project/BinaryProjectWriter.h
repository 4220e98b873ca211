#pragma once
// The bytes of a binary project file of version 2: the header, items 1 to 49
// and 512 bytes, zero but for the picture frame at their start when the chart
// has one. The version-3 part is never written.
#include "project/BinaryProject.h"
#include <string>

std::string BinaryProjectBytes(const BinaryProject& project);

// Writes the file as it is made, a piece at a time, replacing an existing one
// only when the whole file has been written. Returns false when it could not
// be written, with the system's reason in `reason` and its error number in
// `error` (0 when the file may not be replaced) when they are given. Inside
// long work it reports how far it is, and Cancel raises
// platform::WorkCancelled with the existing file left as it was and nothing
// written beside it.
bool WriteBinaryProjectFile(const QString& path, const BinaryProject& project, QString* reason = nullptr,
                            int* error = nullptr);
