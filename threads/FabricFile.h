#pragma once
// The fabric colour file "background.csv" in the application folder: "#"
// comment lines and data lines in the range file's layout
//   number,name,red,green,blue[,colour value[,comment]]
// Each fabric read takes the colour of its nearest thread of the current
// range; a line the fabric colour dialog appends has no colour value.
//
//   std::vector<DMCColourData> fabrics = ReadFabricLines(lines, rangeThreads);
//   AppendFabricColour(path, number, name, red, green, blue);   // "Add Colour"
#include "common/Stitchstructures.h"
#include <QString>
#include <string>
#include <vector>

// The index of the thread nearest to the colour by the sum of squared red,
// green and blue differences, the first on ties; -1 when no thread lies
// nearer than 195075 (white against black) or the list is empty.
int NearestFabricThread(int32_t red, int32_t green, int32_t blue, const std::vector<DMCColourData>& threads);

// One data line (the comma is appended here), snapped to its nearest thread:
// number and name stay the line's own, red, green, blue and colour value
// become the thread's; dark from the resulting components. Hue, saturation
// and value are not computed for fabrics.
DMCColourData ReadFabricLine(const std::string& line, const std::vector<DMCColourData>& threads);

// Every line not beginning with "#" is a fabric, in file order.
std::vector<DMCColourData> ReadFabricLines(const std::vector<std::string>& lines,
                                           const std::vector<DMCColourData>& threads);

// The line "Add Colour" appends: five fields, no colour value, no final
// comma. Commas typed into the number or name become blanks, so the line
// keeps its fields.
std::string FabricLine(const std::string& number, const std::string& name, int32_t red, int32_t green, int32_t blue);

// Appends that line to the fabric file and rewrites it in its own encoding:
// every line it had is written back as it was; a file not there yet is made
// (Windows-1252) with that line alone. In a Windows-1252 file the number and
// the name are stored as a thread's are (1252 where they fit, byte for byte,
// else UTF-8 after its mark); a Unicode file holds the new line in its own
// letters. Throws platform::FileError when the file cannot be read or written.
void AppendFabricColour(const QString& path, const QString& number, const QString& name, int32_t red, int32_t green,
                        int32_t blue);
