#pragma once

#include <QString>

// A folder of this process's own for database files that the engine opens
// by name: beside such a file it creates "-journal", "-wal" and "-shm"
// files, following links, so they must live where nobody else can plant
// one.  The folder is made anew under parent (0700, a name nobody can
// foresee, created exclusively), held locked while it lives and removed with
// everything in it when it goes.  One left by a killed process is found by
// its name and its free lock.  Throws DatabaseError when it cannot be made.
class WorkFolder {
public:
    explicit WorkFolder(const QString& parent);
    ~WorkFolder();
    WorkFolder(const WorkFolder&) = delete;
    WorkFolder& operator=(const WorkFolder&) = delete;

    QString path() const { return path_; }
    QString filePath(const QString& name) const;

    // Removes the work folders in parent that no running process holds.
    static void removeLeftovers(const QString& parent);

private:
    QString path_;
    int fd_ = -1;
};
