#pragma once
// The blend file of a range, "<base path>Blend.csv": three "#" header lines,
// then one line per blend whose every value ends with ",":
//   number,name,red,green,blue,colour value,x0,y0,x1,y1,...,
// where each (x, y) names two threads by their positions among the range
// file's data lines.
//
// Reading a whole file against the range's threads:
//   BlendFileResult r = ReadBlendLines(lines, rangeThreads);
//   r.Blends          the blends whose every index names a thread
//   r.Failures        the lines that failed (index, line, unread rest, reason)
// The range loader (ThreadCatalogue) reports the failures; other readers may
// ignore them. WriteBlendFileLines gives the lines the register dialog writes.
#include "common/Stitchstructures.h"
#include "platform/TextLines.h"
#include <string>
#include <vector>

struct BlendLineFailure {
    int Index = 0;          // position of the line among the blend lines, from 0
    std::string Line;
    std::string Rest;       // the part of the line not yet read when it failed
    std::string Reason;     // why, in the user's words: "it names thread 600 of a range of 489"
};

struct BlendFileResult {
    std::vector<TweedColourData> Blends;
    // The first few failed lines (ShownBlendFailures) and how many failed in
    // all: a file that does not fit its range can fail on every line.
    std::vector<BlendLineFailure> Failures;
    int FailureCount = 0;
};

inline constexpr int ShownBlendFailures = 3;

// Reads one blend line (no comma appended: the writer ends every value with
// one). The name is rebuilt from the pairs: "Blend 310 + 3371 or 939 + 3371".
// An odd number of indexes gives a last pair with Y = 0; a last value without
// its comma is taken as a final index. Returns false, with `rest` holding the
// part not yet read and `reason` saying why, when an index is not a number,
// names no thread of `threads`, or the line names no pair at all.
bool ReadBlendLine(const std::string& line, const std::vector<DMCColourData>& threads, TweedColourData& blend,
                   std::string& rest, std::string& reason);

// Every line not beginning with "#" is one blend, in file order.
BlendFileResult ReadBlendLines(const std::vector<std::string>& lines, const std::vector<DMCColourData>& threads);

// The blend file of the range file `rangePath` (the path is only named in the
// header comments), as the register dialog writes it: Windows-1252 text while
// every character of the path and of the blends' numbers is 1252; else UTF-8
// after its byte-order mark, so that the header names the range and the lines
// the numbers in the letters the user reads, its lines held whole (as TextLines::LoadWholeFromFile holds them). Either file
// reads back through ReadBlendLines from the lines TextLines::LoadFromFile gives.
platform::TextLines BlendFileText(const std::string& rangePath, const std::vector<TweedColourData>& blends);
// Its lines.
std::vector<std::string> WriteBlendFileLines(const std::string& rangePath, const std::vector<TweedColourData>& blends);

// Whether `text` (as TextLines::LoadWholeFromFile reads it) is a blend
// file BlendFileText gives, in the encoding it gives, for the range
// file `rangePath` of the threads `threads`, blends the generator makes
// (CalculateBlends) under some limits: the header names that range, and every
// blend is the mix of one of its pairs, named by its pairs, written as the
// writer writes it. A file anyone changed by hand, or made for another range,
// is not.
bool IsGeneratedBlendFile(const platform::TextLines& text, const std::string& rangePath,
                          const std::vector<DMCColourData>& threads);

// "<base>.csv" -> "<base>Blend.csv".
std::string BlendFileName(const std::string& rangeFileName);
