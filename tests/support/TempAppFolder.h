#pragma once
// A temporary application folder for a test's lifetime.
#include <QString>
#include <QTemporaryDir>

// Points the application folder at a fresh temporary folder for a test's
// lifetime, optionally with the shipped data files copied in.
class TempAppFolder {
public:
    explicit TempAppFolder(bool withShippedData = false);
    ~TempAppFolder();
    QString path() const { return dir_.path(); }
    QString file(const QString& name) const { return dir_.path() + "/" + name; }
    // Writes a text file (lines joined with CR LF, each line ended) into the folder.
    QString write(const QString& name, const QStringList& lines) const;

private:
    QTemporaryDir dir_;
};
