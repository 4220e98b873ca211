#pragma once
// A file's bytes, read and written whole, for tests that look at what a file holds.
#include <QByteArray>
#include <QFile>
#include <QString>
#include <gtest/gtest.h>
#include <string>

// Every byte of the file, none if it cannot be read.
inline QByteArray Bytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline std::string readBytes(const QString& path)
{
    const QByteArray b = Bytes(path);
    return std::string(b.constData(), std::size_t(b.size()));
}

inline void writeBytes(const QString& path, const std::string& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes.data(), qint64(bytes.size()));
}
