#pragma once
// Reads a binary project file of any version into a fresh BinaryProject.
// Versions 1 or less hold items 1 to 34, version 2 items 1 to 49, version 3
// or more items 1 to 51; members a version does not hold keep their defaults
// and `Version` tells the caller which to take over.
#include "project/BinaryProject.h"
#include <QSize>
#include <QString>
#include <string>

// TooLarge: the file's pictures need more memory than a chart's pictures may take.
enum class BinaryReadResult { Read, CannotOpen, NotRegularFile, NotAProject, Damaged, TooLarge };

// `problem` says what is wrong with a damaged file, why it cannot be opened,
// or which picture does not fit. Besides the lengths and counts, the reader checks the indexes that
// other members are looked up by: blend pairs and key cross-references into
// the range, back stitches into the key, and editor object numbers.
BinaryReadResult ReadBinaryProjectFile(const QString& path, BinaryProject& project, std::string& problem);

// The chart picture of a binary project file, read without keeping the items
// before it; a chart larger than `within` is read reduced to fit it (the open
// dialogue's preview), an empty `within` reads it whole. False when the file
// cannot be opened, is no project or is damaged.
bool ReadBinaryProjectChartPicture(const QString& path, platform::Bitmap& picture, QSize within = QSize());
