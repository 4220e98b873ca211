#pragma once
// What every fuzz target shares: a headless application for the picture
// codecs and fonts, and the input written to a file, since the readers take
// paths as the program gives them.
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QString>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <unistd.h>

namespace fuzz {

inline void StartApplication()
{
    static int argc = 1;
    static char name[] = "fuzz";
    static char* argv[] = {name, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static std::unique_ptr<QGuiApplication> app = std::make_unique<QGuiApplication>(argc, argv);
}

// The input as a file "<folder>/input<extension>", one folder per process.
inline QString WriteInput(const uint8_t* data, size_t size, const QString& extension)
{
    static const QString folder = [] {
        const QString f = QDir::tempPath() + QString("/chart_fuzz_%1").arg(getpid());
        QDir().mkpath(f);
        return f;
    }();
    const QString path = folder + "/input" + extension;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        std::abort();
    file.write(reinterpret_cast<const char*>(data), qint64(size));
    file.close();
    return path;
}

} // namespace fuzz
