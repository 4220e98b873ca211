#pragma once
// Fonts by point size and device resolution, and the installed families that stand for
// Windows font names.
#include <QFont>
#include <QString>
#include <QStringList>

namespace platform {

// Point size to pixel em height at a device resolution, rounding halves away
// from zero as the Windows MulDiv does: 16 pt at 96 dpi is 21 px.
int PointsToPixels(int points, int dpi);

// The installed family that stands for a Windows font name ("Arial" ->
// Liberation Sans, "MS Sans Serif" -> DejaVu Sans, ...); other names unchanged.
QString SubstituteFamily(const QString& windowsName);

// A window's own family, standing for a Windows font name, in no size of its
// own: the window's texts take the size of the desktop's font, as every
// window's do, and follow it when it changes.
QFont FormFont(const QString& windowsName);

// Builds a QFont with a pixel em height (no hinting surprises between devices).
QFont MakeFont(const QString& name, int pixelHeight, bool bold = false, bool italic = false,
               bool underline = false, bool strikeOut = false);

// The longest font name the program keeps: the charts and their project
// files hold font names as 8-bit Windows-1252 in fields of 80 bytes.
inline constexpr int LongestKeptFontName = 79;

// Installed font names as shown to the user: the installed families plus the
// Windows names that are substituted, so stored names stay valid. A family
// whose name the program could not keep whole is not offered.
QStringList InstalledFontNames();

// Registers the substitutions with Qt; called once at start-up (and by tests).
void InstallFontSubstitutes();

} // namespace platform
