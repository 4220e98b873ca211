#pragma once
// Reads the lines of a text project file into a TextProjectFile, changing
// nothing else: the main window applies the result once the whole file has
// been read. Lines starting with "#" are comments; every other line is
// recognised by its leading characters, case-sensitively; lines that no key
// recognises are passed over.
#include "project/TextProject.h"
#include <QString>
#include <string>
#include <vector>

// The first and the last line of every file the writer writes.
inline constexpr const char* TextProjectFirstLine = "# Ostravellinor Cross Stitch Project File";
inline constexpr const char* TextProjectLastLine = "# End of project file";
// The header line that tells a file of the last line from one written before it.
inline constexpr const char* TextProjectLastLineNote = "# The last line is '# End of project file': a file without it was cut short.";

// Whether `lines`, read whole from `path`, are those of a file the program
// wrote that was cut short: it begins as the program's files do (a cut may
// fall inside the first line) and lacks their last line. When the file does
// not end with a line break, its last line, which may have lost the end of
// its value, is dropped, so that what is read is only whole lines.
bool TrimIncompleteTextProject(const QString& path, std::vector<std::string>& lines);

// Whether `lines` are those of a project file: they begin with the program's
// first line (or a start of it, in a file cut short there), or, in a file
// written without it, every line is a comment or a key's line, the key
// whole and followed by its comma, and one at least is a key's. Any other
// text, though it has the project's extension, is no project.
bool ReadsAsTextProject(const std::vector<std::string>& lines);

// Whether `lines` begin with the whole first line the program writes at the
// top of every project file. A ".bs" found beside a picture is its project
// only then: a note of the user's that shares the picture's name, however
// its lines begin ("Title, ...", "#"), is left alone.
bool BeginsAsWrittenTextProject(const std::vector<std::string>& lines);

// Throws ProjectFormatError naming the line for a real that is no number and
// for a damaged editor line.
TextProjectFile ReadTextProjectLines(const std::vector<std::string>& lines);

// The strands, holes, fabric and stitch choices of a Count line that holds
// only the two counts, from the fabric count.
TextProjectFile::CountLine OldFormCount(int32_t fabricCount);
