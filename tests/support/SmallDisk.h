#pragma once
// A small file system of its own for tests of writes that the disk refuses.
#include <QString>
#include <QTemporaryDir>

// A 64 KB file system mounted on a temporary folder for the object's
// lifetime. Mounting needs root: check Mounted() and skip the test without it.
class SmallDisk {
public:
    SmallDisk();
    ~SmallDisk();
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    bool Mounted() const { return mounted_; }
    QString path() const { return dir_.path(); }
    QString file(const QString& name) const { return dir_.path() + "/" + name; }
    // Takes every free byte: later writes find the disk full.
    void Fill() const;
    // Mounts the file system again read-only (the files written so far stay).
    bool MakeReadOnly() const;

private:
    QTemporaryDir dir_;
    bool mounted_ = false;
};
