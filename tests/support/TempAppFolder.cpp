/*
 * Points the platform's application folder at the temporary one on construction and sets it to an
 * empty string on destruction.
 */
#include "tests/support/TempAppFolder.h"
#include "platform/AppFolder.h"
#include <QDir>
#include <QFile>

TempAppFolder::TempAppFolder(bool withShippedData)
{
    platform::SetApplicationFolder(dir_.path());
    if (withShippedData) {
        QDir res(CHART_RESOURCES);
        for (const QString& f : res.entryList({"*.csv"}, QDir::Files))
            QFile::copy(res.filePath(f), dir_.filePath(f));
    }
}

TempAppFolder::~TempAppFolder() { platform::SetApplicationFolder(QString()); }

QString TempAppFolder::write(const QString& name, const QStringList& lines) const
{
    QFile f(file(name));
    f.open(QIODevice::WriteOnly);
    // Latin-1 gives one byte a character, so text outside it does not survive the writing.
    for (const QString& l : lines)
        f.write(l.toLatin1() + "\r\n");
    return f.fileName();
}
