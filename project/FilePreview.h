#pragma once
// The open dialogue's preview of a file, drawn into a bitmap the size of the
// preview area: pictures fitted into the top left corner, text files listed,
// thread and blend files as colour swatches, stitch and block libraries as
// small drawings, and the chart picture of a text or binary project.
#include "platform/Bitmap.h"
#include <QString>
#include <functional>

// The kinds of comma-separated file the preview tells apart.
enum class CsvKind { Other, ThreadColours, BlendColours, SpecialityStitches, Blocks };

// The first line holding one of the header texts decides; a later text in the
// same line overrides an earlier one.
CsvKind DecideCsvKind(const std::vector<std::string>& lines);

// Draws the preview of `path` (empty: no file chosen) into a width x height
// bitmap. `progress` is shown the "Generating Preview" state before a text
// file is read. Where the preview is a message alone ("Preview Not
// Available"), `message` is given its text, for a pane that writes it in its
// own font at the screen's resolution; otherwise it is emptied. A file that
// cannot be read (a damaged or refused picture, a library coordinate that is
// no number) previews as a message of the reason.
platform::Bitmap RenderFilePreview(const QString& path, int width, int height,
                                   const std::function<void(const platform::Bitmap&)>& progress = {},
                                   QString* message = nullptr);

// Whether drawing the preview of `path` decodes a picture large enough to
// hold the window (a photograph of millions of pixels takes seconds to read
// even straight to the pane's size): a picture file, or a text project's
// chart picture, whose header declares more than a million pixels or whose
// file passes 4 MB. Such a preview is drawn away from the window. False for
// a file whose header cannot be read: its preview says why at once.
bool PreviewDecodesLargePicture(const QString& path);

// Called with the file's path as a preview starts decoding a picture, and
// as that decoding ends (the picture decoded, or stopped: the preview was no
// longer wanted, platform/WorkDropped.h), on the thread that decodes it;
// empty for none. For a test that watches where and when a preview's
// picture is read.
enum class PreviewDecoding { Starts, Decoded, Stopped };
void SetPreviewDecodingWatch(std::function<void(const QString&, PreviewDecoding)> watch);
