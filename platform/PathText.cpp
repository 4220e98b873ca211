#include "platform/PathText.h"

#include "platform/Ansi.h"

namespace platform {

namespace {

const std::string utf8Mark = "\xEF\xBB\xBF";

} // namespace

QString QPath(const std::string& path)
{
    return QString::fromUtf8(path.data(), qsizetype(path.size()));
}

std::string Utf8Path(const QString& path)
{
    const QByteArray bytes = path.toUtf8();
    return std::string(bytes.constData(), std::size_t(bytes.size()));
}

std::string LowerPath(const std::string& path)
{
    return Utf8Path(QPath(path).toLower());
}

std::string StoredPath(const std::string& path)
{
    const QString name = QPath(path);
    const std::string ansi = ToAnsi(name);
    if (FromAnsi(ansi) == name && ansi.compare(0, utf8Mark.size(), utf8Mark) != 0)
        return ansi;
    return utf8Mark + path;
}

std::string PathFromStored(const std::string& stored)
{
    if (stored.compare(0, utf8Mark.size(), utf8Mark) == 0)
        return stored.substr(utf8Mark.size());
    return Utf8Path(FromAnsi(stored));
}

} // namespace platform
