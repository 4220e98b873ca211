#include "platform/Fonts.h"
#include "platform/Ansi.h"
#include <QFontDatabase>
#include <cstdint>
#include <cstdlib>
#include <utility>

namespace platform {

namespace {

// The Windows fonts stored names refer to, and the installed families that
// stand for them (Liberation fonts share the metrics of the first three).
const std::pair<const char*, const char*> kSubstitutes[] = {
    {"Arial", "Liberation Sans"},
    {"Times New Roman", "Liberation Serif"},
    {"Courier New", "Liberation Mono"},
    {"MS Sans Serif", "DejaVu Sans"},
    {"Tahoma", "DejaVu Sans"},
};

// What a font without a face name is drawn in: the stand-in of the system's
// own interface font.
constexpr const char* kDefaultFamily = "DejaVu Sans";

} // namespace

int PointsToPixels(int points, int dpi)
{
    const int64_t product = int64_t(points) * dpi;
    const int64_t half = product >= 0 ? 36 : -36;
    return int((product + half) / 72);
}

QString SubstituteFamily(const QString& windowsName)
{
    const QString name = windowsName.trimmed();
    for (const auto& [windows, installed] : kSubstitutes)
        if (name.compare(QLatin1String(windows), Qt::CaseInsensitive) == 0)
            return QString::fromLatin1(installed);
    return windowsName;
}

QFont FormFont(const QString& windowsName)
{
    QFont font;
    font.setFamily(SubstituteFamily(windowsName));
    return font;
}

QFont MakeFont(const QString& name, int pixelHeight, bool bold, bool italic, bool underline, bool strikeOut)
{
    QFont font(name.trimmed().isEmpty() ? QString::fromLatin1(kDefaultFamily) : SubstituteFamily(name));
    font.setPixelSize(std::max(1, std::abs(pixelHeight)));
    font.setWeight(bold ? QFont::Bold : QFont::Normal);
    font.setItalic(italic);
    font.setUnderline(underline);
    font.setStrikeOut(strikeOut);
    // Light hinting keeps the advances at the design widths the Liberation
    // fonts share with the Windows fonts (full hinting narrows small text by
    // a pixel or two); no pair kerning, as text measured on Windows has none.
    font.setHintingPreference(QFont::PreferVerticalHinting);
    font.setKerning(false);
    return font;
}

QStringList InstalledFontNames()
{
    QStringList names;
    for (const QString& family : QFontDatabase::families())
        if (!QFontDatabase::isPrivateFamily(family) && family.size() <= LongestKeptFontName &&
            FromAnsi(ToAnsi(family)) == family)
            names << family;
    for (const auto& entry : kSubstitutes)
        names << QString::fromLatin1(entry.first);
    names.sort(Qt::CaseInsensitive);
    names.removeDuplicates();
    return names;
}

void InstallFontSubstitutes()
{
    for (const auto& [windows, installed] : kSubstitutes)
        QFont::insertSubstitution(QString::fromLatin1(windows), QString::fromLatin1(installed));
}

} // namespace platform
