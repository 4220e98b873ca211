#pragma once
// The fields of the image editor's objects as the undo log writes and reads
// them after a record's identifier: the same order serves the records that
// re-create an object ("Add,<kind>,") and those that restore its contents
// ("<kind>,ChangeContents,"). Stitch lists are either counted (a count, then
// that many groups) or open (groups to the end of the line).
#include "editor/model/UndoRecordReader.h"
#include "editor/model/UndoRecordWriter.h"
#include "common/ChartRecords.h"
#include <cstddef>

// Defaults of fields that a damaged or shortened record leaves out.
struct FieldDefaults {
    int32_t AreaRight = 0;        // rectangles, ellipses and blocks: base picture width - 1
    int32_t AreaBottom = 0;       // ... height - 1
    uint8_t Shape = 0;            // 0 rectangle, 5 ellipse
    int32_t PlacementRight = 0;   // speciality stitch Right and Bottom (1 when restoring contents)
    size_t OpenGroupRoom = 1;     // room first reserved for an open group (cells of the base picture + 1)
};

void AppendFields(UndoRecordWriter& out, const pointitem& item);
void AppendFields(UndoRecordWriter& out, const lineitem& item);
void AppendFields(UndoRecordWriter& out, const freeformshapeitem& item);
void AppendFields(UndoRecordWriter& out, const floodfillitem& item);
void AppendFields(UndoRecordWriter& out, const textitem& item);      // the text closes the line
void AppendFields(UndoRecordWriter& out, const stdshapeitem& item);
void AppendFields(UndoRecordWriter& out, const eraseitem& item);
void AppendFields(UndoRecordWriter& out, const blockitem& item);
void AppendFields(UndoRecordWriter& out, const BackStitchData& item);
void AppendFields(UndoRecordWriter& out, const libraryreference& item);

// Read every field after the identifier; the identifier is left alone.
// False only for a back stitch whose four ends are not all numbers.
bool ReadFields(UndoRecordReader& in, pointitem& item, const FieldDefaults& defaults);
bool ReadFields(UndoRecordReader& in, lineitem& item, const FieldDefaults& defaults);
bool ReadFields(UndoRecordReader& in, freeformshapeitem& item, const FieldDefaults& defaults);
bool ReadFields(UndoRecordReader& in, floodfillitem& item, const FieldDefaults& defaults);
bool ReadFields(UndoRecordReader& in, textitem& item, const FieldDefaults& defaults);
bool ReadFields(UndoRecordReader& in, stdshapeitem& item, const FieldDefaults& defaults);
bool ReadFields(UndoRecordReader& in, eraseitem& item, const FieldDefaults& defaults);
bool ReadFields(UndoRecordReader& in, blockitem& item, const FieldDefaults& defaults);
bool ReadFields(UndoRecordReader& in, BackStitchData& item, const FieldDefaults& defaults);
bool ReadFields(UndoRecordReader& in, libraryreference& item, const FieldDefaults& defaults);
