#pragma once

#include <QString>
#include <memory>

class QLockFile;

// The steps before login: one instance only, the data folder, the database
// (created on first run) and the core-table check.
class Startup {
public:
    Startup();
    ~Startup();

    // Takes the system-wide "Article" lock; false when another instance
    // holds it (the warning has been shown).
    bool acquireInstanceLock(const QString& lockPath = defaultLockPath());
    static QString defaultLockPath();

    // Sets AppPath to dataDir (made absolute, with its sub-folders created).
    // Returns false with a message shown when the folder cannot be made.
    bool prepareDataFolder(const QString& dataDir);

    // Opens AppPath/Data/db.edb with the key from the settings, creating it
    // with its initial rows when missing.  Shows the engine's text and
    // returns false on failure.
    bool openDatabase();

    // True when the tables RUser and SUnit exist.
    static bool myCheckData();

    static QString databasePath();

private:
    std::unique_ptr<QLockFile> lock_;
};
