// The commands of the Edit Text menu, and putting a text object's text back.
#include "editor/model/EditorModel.h"
#include "editor/model/EditorModel_Lists.h"
#include "editor/model/ObjectGeometry.h"
#include "editor/model/UndoRecordWriter.h"
#include "platform/Ansi.h"
#include "platform/AnsiField.h"
#include "platform/Dialogs.h"
#include "platform/Numbers.h"
#include <algorithm>
#include <cmath>

namespace {

// The first selected, visible text object's display entry; -1 when none.
int FirstSelectedText(const std::vector<displaylist>& list)
{
    // List order decides when several texts are selected; the menu commands change just this one.
    const auto found = std::find_if(list.begin(), list.end(), [](const displaylist& e) {
        return e.Selected && e.Visible && e.DisplayType == DisplayType::Text;
    });
    return found == list.end() ? -1 : int(found - list.begin());
}

} // namespace

// Does nothing unless DeselectAfterOperation is on and the entry is selected. The log gets the
// opposite, a Select line, which callers add after the operation's own records so that undo meets
// it first. UndoInProgress is not tested here, so callers must do it.
void EditorModel::DeselectForUndo(int entry)
{
    if (!DeselectAfterOperation || entry < 0 || !DisplayList[size_t(entry)].Selected)
        return;
    DisplayList[size_t(entry)].Selected = false;
    AddUndoRecord(UndoRecordWriter("Select,").Int(DisplayList[size_t(entry)].ItemNumber).Take());
}

void EditorModel::SetTextObjectText(int32_t id, const std::string& text)
{
    const int p = FindObject(DisplayType::Text, id);
    if (p < 0)
        return;
    if (!UndoInProgress) {
        if (RecordUndoTitles)
            AddUndoTitle("Change Text");
        // The text goes last because the replay takes the remainder of the line with Rest, so
        // commas inside it do no harm.
        AddUndoRecord(UndoRecordWriter("Text,ChangeText,").Int(id).Last(TextList[size_t(p)].Text).Take());
    }
    TextList[size_t(p)].Text = text;
    services_.GenerateTextStitches(p, id);
    RefreshDisplayItem(id);
    if (RecordUndoTitles)
        services_.RedrawImage();
}

void EditorModel::ChangeText1Click()
{
    services_.ReleaseToolButtons();
    const int entry = FirstSelectedText(DisplayList);
    if (entry < 0)
        return;
    const int32_t id = DisplayList[size_t(entry)].ItemNumber;
    const int p = FindObject(DisplayType::Text, id);
    if (p < 0)
        return;
    QString typed = platform::FromAnsi(TextList[size_t(p)].Text);
    // Asked before anything is logged, so cancelling leaves both the text and the log untouched.
    if (!platform::InputAnsiText("Edit Text", "Please Enter the New Text", typed, LongestObjectText))
        return;
    if (!UndoInProgress) {
        if (RecordUndoTitles)
            AddUndoTitle("Change Text");
        AddUndoRecord(UndoRecordWriter("Text,ChangeText,").Int(id).Last(TextList[size_t(p)].Text).Take());
        DeselectForUndo(entry);
    }
    TextList[size_t(p)].Text = platform::ToAnsi(typed);
    services_.GenerateTextStitches(p, id);
    RefreshDisplayItem(id);
    services_.RedrawImage();
}

// Sets an absolute angle and leaves the start point alone. An entry of 45.25 is 452.5 tenths;
// adding 0.5 and rounding down gives 453.
void EditorModel::RotateText1Click()
{
    services_.ReleaseToolButtons();
    const int entry = FirstSelectedText(DisplayList);
    if (entry < 0)
        return;
    const int32_t id = DisplayList[size_t(entry)].ItemNumber;
    const int p = FindObject(DisplayType::Text, id);
    if (p < 0)
        return;
    textitem& text = TextList[size_t(p)];
    QString typed = QString::fromStdString(platform::FloatToStr(text.FontAngle / 10.0));
    if (!platform::Dialogs().InputQuery("Edit Text Angle", "Please Enter the New Absolute Angle (0-359.9 degrees)", typed))
        return;
    // The angle is checked before anything is logged, so a typing error leaves no step behind.
    const std::string entered = platform::ToAnsi(typed.trimmed());
    // Stays 0 when nothing is entered, so a blank answer means angle 0 and not an error. The size
    // test is a negated "less than" so that a NaN fails it too, and the bound keeps the tenths
    // well within int64_t.
    double degrees = 0;
    if (!entered.empty() && (!platform::TryStrToFloatAny(entered, degrees) || !(std::fabs(degrees) < 1e9))) {
        platform::MessageBox("'" + typed + "' is not a valid floating point value", "Error",
                             platform::MB_OK | platform::MB_ICONERROR);
        return;
    }
    if (!UndoInProgress) {
        if (RecordUndoTitles)
            AddUndoTitle("Rotate Text");
        // With the text's own start point as centre, the replayed turn leaves that point in place
        // and just assigns the old FontAngle.
        AddUndoRecord(UndoRecordWriter("Rotate,").Int(id).Int(text.StartPoint.x()).Int(text.StartPoint.y())
                          .Int(text.FontAngle).Take());
        DeselectForUndo(entry);
    }
    // One decimal, halves upward, in tenths; 360 stays 360.
    text.FontAngle = ReduceTenths(int64_t(std::floor(degrees * 10 + 0.5)));
    services_.GenerateTextStitches(p, id);
    RefreshDisplayItem(id);
    services_.RedrawImage();
}
