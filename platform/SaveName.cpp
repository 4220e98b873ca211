#include "platform/FileLook.h"
#include "platform/FileNameRules.h"
#include "platform/InputFile.h"
#include "platform/NameDirection.h"
#include "platform/SaveName.h"
#include "platform/SafeFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>

namespace platform {

namespace {

// The kinds of a form filter, "Desc|*.a;*.b|Other|*.c", as their patterns.
QStringList kindPatterns(const QString& filter)
{
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList patterns;
    for (qsizetype i = 1; i < parts.size(); i += 2)
        patterns << parts.at(i);
    return patterns;
}

// The extensions a form filter's kind offers, "*.bmp;*.dib" offers bmp and
// dib; a kind of any file ("*.*", "*") offers none.
QStringList extensionsOfKind(const QString& pattern)
{
    QStringList extensions;
    for (const QString& one : pattern.split(QRegularExpression(QStringLiteral("[; ]")), Qt::SkipEmptyParts)) {
        const QString extension = one.trimmed().mid(2);
        if (!one.trimmed().startsWith(QStringLiteral("*.")) || extension.isEmpty() ||
            extension.contains(QLatin1Char('*')) || extension.contains(QLatin1Char('?')))
            return {};
        extensions << extension;
    }
    return extensions;
}

}   // namespace

QString SettledSaveName(const FileDialogOptions& options, const QString& path)
{
    const QString name = QFileInfo(path).fileName();
    if (name.isEmpty() || QFileInfo(path).isDir())
        return path;
    const QStringList kinds = kindPatterns(options.Filter);
    QStringList offered;
    for (const QString& kind : kinds)
        offered << extensionsOfKind(kind);
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    // A name typed with a dot at its end ("Flow.") has it as the extension's
    // dot: it takes the extension after that one dot ("Flow.bmp").
    const bool endsInDot = name.endsWith(QLatin1Char('.'));
    const QString joined = endsInDot ? QString() : QStringLiteral(".");
    // An extension of the dialog's kinds stays as it was given, capitals and
    // all: the file the list shows as "Camera.BMP" is the one written.
    if (dot > 0 && std::any_of(offered.begin(), offered.end(), [&name, dot](const QString& own) {
            return own.compare(name.mid(dot + 1), Qt::CaseInsensitive) == 0;
        }))
        return path;
    const QStringList chosen = kinds.isEmpty() ? QStringList()
                                               : extensionsOfKind(kinds.at(
                                                     std::clamp(options.FilterIndex, 1, int(kinds.size())) - 1));
    if (chosen.isEmpty())
        return (dot > 0 && !endsInDot) || options.DefaultExt.isEmpty() ? path : path + joined + options.DefaultExt;
    QString extension = chosen.first();
    for (const QString& kind : chosen)
        if (kind.compare(options.DefaultExt, Qt::CaseInsensitive) == 0)
            extension = kind;
    return path + joined + extension;
}

QString CleanFilePath(const QString& path)
{
    return path.isEmpty() ? path : QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

bool NameFits(const FileDialogOptions& options, const QString& path)
{
    constexpr qsizetype longest = 255;   // bytes of one name on the file systems the program writes to
    const QString caption = options.Caption.isEmpty() ? QStringLiteral("Save As") : options.Caption;
    const QString name = QFileInfo(path).fileName();
    if (HasControlCharacter(name)) {
        MessageBox(QStringLiteral("The file name holds a line break, a tab or another control character.\n\n") +
                       ControlCharacterRefusal() + QStringLiteral(" Please choose another name."),
                   caption, MB_OK | MB_ICONWARNING);
        return false;
    }
    // The files a save writes beside the one chosen are named after it, a
    // few bytes longer (" High Res.bmp").
    // A name with a wildcard is a pattern, which no save writes: "*.bmp"
    // would be a trap for every later "rm *.bmp".
    if (name.contains(QLatin1Char('*')) || name.contains(QLatin1Char('?'))) {
        MessageBox(ShownName(name) + QStringLiteral(" is a pattern, not a file name: * and ? stand for any letters.\n\n"
                                                    "Please type the name of the file to save, without * or ?."),
                   caption, MB_OK | MB_ICONWARNING);
        return false;
    }
    QStringList names = {name};
    if (options.Companions)
        for (const QString& companion : options.Companions(path))
            names << QFileInfo(companion).fileName();
    for (const QString& one : names) {
        if (QFile::encodeName(one).size() <= longest)
            continue;
        const QString beside = one == name ? QString()
                                           : QStringLiteral("The save writes a file named after it beside it, "
                                                            "whose name passes the limit:\n\n…") +
                                                 ShownName(one.right(24)) + QStringLiteral("\n\n");
        MessageBox(QStringLiteral("The file name is too long:\n\n") + ShownName(name.left(40)) + QStringLiteral("…") +
                       QStringLiteral("\n\n") + beside +
                       QStringLiteral("A file name may take at most %1 bytes, its extension included (a letter "
                                      "outside Latin script takes two or more). Please choose a shorter name.")
                           .arg(longest),
                   caption, MB_OK | MB_ICONWARNING);
        return false;
    }
    return true;
}

QString ShownName(const QString& name)
{
    // A file's name reads as the file dialogs' name boxes show it: left to
    // right, its words of another script each in their own order, so that
    // "שלום.bmp" keeps its extension on the right. The isolate keeps it apart
    // from the sentence; the mark before it keeps a sentence that starts with
    // the name reading left to right.
    return HasRightToLeft(name) ? QString(QChar(0x200E)) + QChar(0x2066) + name + QChar(0x2069) : name;
}

QString ReplaceQuestionText(const QStringList& names)
{
    if (names.size() == 1)
        return ShownName(names.first()) + QStringLiteral(" already exists.\nDo you want to replace it?");
    QStringList shown;
    for (const QString& name : names)
        shown << ShownName(name);
    // One name a line: long names are read whole, never broken in the middle.
    return QStringLiteral("These files already exist:\n\n") + shown.join(QLatin1Char('\n')) +
           QStringLiteral("\n\nDo you want to replace them?");
}

bool PlaceAnswers(const FileDialogOptions& options, const QString& path)
{
    if (path.isEmpty())
        return true;
    const QString file = QFileInfo(path).absoluteFilePath();
    if (LookAtFiles<bool>(file, [file] { return QFileInfo::exists(file); }))
        return true;
    MessageBox(NotAnsweringText(QFileInfo(file).absolutePath(), LookedAt::Folder),
               options.Caption.isEmpty() ? QStringLiteral("Save As") : options.Caption, MB_OK | MB_ICONWARNING);
    return false;
}

bool AgreeToReplace(const FileDialogOptions& options, const QString& path)
{
    const auto own = [&options](const QString& file) {
        return std::any_of(options.OwnFiles.begin(), options.OwnFiles.end(),
                           [&file](const QString& one) { return SamePath(one, file); });
    };
    const QString caption = options.Caption.isEmpty() ? QStringLiteral("Save As") : options.Caption;
    // A folder of the settled name is no file to replace: the user is told
    // and chooses another name.
    if (QFileInfo(path).isDir()) {
        MessageBox(ShownName(QFileInfo(path).fileName()) + QStringLiteral("\nA folder has this name. Please choose another name."),
                   caption, MB_OK | MB_ICONWARNING);
        return false;
    }
    QStringList files = {path};
    // A folder in a companion's place is no file to replace: writing there
    // fails and says so.
    if (options.Companions)
        for (const QString& companion : options.Companions(path))
            if (!QFileInfo(companion).isDir())
                files << companion;
    // A pipe, a device, a socket or a file of the system under a name the
    // save writes, or where its link leads, is never replaced (the write
    // refuses it): the user is told so before any question about replacing
    // it, and chooses another name.
    for (const QString& file : files)
        if (const QString why = CannotReplaceText(file); !QFileInfo(file).isDir() && !why.isEmpty()) {
            MessageBox(ShownName(QFileInfo(file).fileName()) + QLatin1Char('\n') + why +
                           QStringLiteral(": a save cannot replace it. Please choose another name."),
                       caption, MB_OK | MB_ICONWARNING);
            return false;
        }
    QStringList replaced;
    for (const QString& file : files)
        if (QFileInfo::exists(file) && !own(file) &&
            std::none_of(replaced.begin(), replaced.end(), [&file](const QString& r) { return SamePath(r, file); }))
            replaced << file;
    if (replaced.isEmpty())
        return true;
    QStringList names;
    for (const QString& file : replaced)
        names << QFileInfo(file).fileName();
    // The dialog's own words follow the name they ask about.
    const QString text = names.size() == 1 && replaced.first() == path && !options.ReplaceQuestion.isEmpty()
                             ? ShownName(names.first()) + QLatin1Char('\n') + options.ReplaceQuestion
                             : ReplaceQuestionText(names);
    return MessageBox(text, caption, MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2) == IDYES;
}

}   // namespace platform
