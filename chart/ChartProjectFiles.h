#pragma once
// The chart and its project files: what the binary and the text project file
// hold of the chart, and the chart taking back what such a file holds. The
// window's own choices (check boxes and lists) travel beside the chart; the
// window sets its controls from what a file holds itself.
#include "chart/ChartDocument.h"
#include "document/ChartChoices.h"
#include "platform/Bitmap.h"
#include "platform/SafeFile.h"
#include "project/BinaryProject.h"
#include "project/TextProject.h"
#include <string>
#include <vector>

// The binary project file of the chart, with the window's choices and the
// page index picture the window shows.
BinaryProject BinaryProjectOf(const ChartDocument& chart, const ChartChoices& choices,
                              const platform::Bitmap& pageIndexPicture);

// Writes the chart's binary project file to `path` as WriteBinaryProjectFile
// does, from the chart's own key and back stitches: a photograph's colours
// each have an entry in the key, which is lent to the file while it is
// written instead of copied, and is the chart's again afterwards, whatever
// came of the write.
bool WriteChartBinaryProject(ChartDocument& chart, const ChartChoices& choices,
                             const platform::Bitmap& pageIndexPicture, const QString& path, QString* reason,
                             int* error);

// Takes a binary project file read whole into the chart, as its version holds
// it. The stored current range is found among the chart's registered ranges by
// its path; a range this installation does not know is added for this run.
// What belongs to the window (the page index picture, SimpleKey,
// MultiplesofTen, ChartCount) stays in `project`; its pictures are moved out.
void TakeBinaryProject(ChartDocument& chart, BinaryProject& project);

// The text project file at `path` (".bs", beside the chart picture) and, when
// the editor's objects or base picture are kept, the editor's base picture,
// ready to be written together with the chart picture. The picture is written
// from the chart's own, which must stay until the save is done. Throws
// platform::PictureError when a picture cannot be encoded, and
// platform::FileError when the project would be larger than a project the
// program reads.
std::vector<platform::FileContents> TextProjectFiles(const ChartDocument& chart, const ChartChoices& choices,
                                                     const std::string& path);

// A text project file read whole, with the pictures it names.
struct StagedProject {
    TextProjectFile File;
    platform::Bitmap HighRes, Mockup, EditorBase;
    bool HighResLoaded = false, MockupLoaded = false, EditorBaseLoaded = false;
};

// Applies what a text project file read whole holds of the chart: its symbols,
// back stitches, high-resolution picture, definition, fabric, blend mode,
// complexity, margins, mock-up fabric, PDF paper and the editor's objects.
// Its range switches come before, from the window, and so that the chart keeps
// its own symbols; its count, ten-multiple, background and sort lines are the
// window's. The staged file's lists and pictures are moved out.
void ApplyTextProject(ChartDocument& chart, StagedProject& staged);
