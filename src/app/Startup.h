#pragma once

#include "data/AppSettings.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class Database;
class QLockFile;

// The steps before login: the data folder, one program per data folder, the
// database (created on first run) and the core-table check.  The database is
// the encrypted file in the data folder unless useDatabase() chooses a
// PostgreSQL server.  Every refusal is printed on stderr and, when a window
// may be shown, in a message box; nothing is written to a database that is
// refused.
class Startup {
public:
    // A command-line mode never shows a window: it reports on stderr only.
    enum class Mode { Window, CommandLine };

    explicit Startup(Mode mode = Mode::Window);
    ~Startup();

    // The database of this run (from AppSettings::databaseChoice); a choice
    // with an error is refused by start().  Without it: the file.
    void useDatabase(const AppSettings::DatabaseChoice& choice);
    bool onServer() const { return choice_.server; }
    // How the server is reached: Database::connect unless a test stands in.
    using Connector =
        std::function<void(Database& db, const QString& conninfo, const QString& password)>;
    void setConnector(Connector connector);

    // Every step below in order; false when the program must stop (the
    // reason has been reported, unless the user cancelled).
    bool start(const QString& dataDir);
    // True when start() stopped because the user cancelled the password.
    bool cancelled() const { return cancelled_; }

    // Sets AppPath to dataDir (made absolute, with its private sub-folders
    // created).  An empty dataDir is refused.
    bool prepareDataFolder(const QString& dataDir);

    // Takes Data/lansui.lock in the data folder; false when another program
    // uses the folder or the folder cannot be written.
    bool acquireInstanceLock();
    static QString lockPath();

    // Opens AppPath/Data/db.edb with the folder's key (finishing or undoing
    // an interrupted key change), creating it with its initial rows when
    // missing.  An empty, read-only or foreign file, or one without the core
    // tables, is refused untouched.  On the server: connects (asking the
    // password when the server wants one libpq did not find), creates the
    // tables and initial rows in a database without tables, and checks and
    // upgrades one that has them.
    bool openDatabase();

    // Re-encrypts the open database with newKey.  The key is kept for this
    // data folder only once the file opens with it; on any failure the old
    // key stays and the reason is reported.
    bool changeDatabaseKey(const QString& newKey);

    // True when the core tables exist.
    static bool myCheckData();
    static QStringList missingCoreTables();

    static QString databasePath();

    // Prints the text on stderr and, in window mode, shows it.
    void report(const QString& text, const QString& caption = QString(),
                bool warning = false) const;

private:
    bool openFile();
    bool openServer();
    // False when the user cancelled the password.
    bool connectServer();
    void openWithFolderKey(const QString& path);
    bool refuse(const QString& text) const;

    Mode mode_;
    AppSettings::DatabaseChoice choice_;
    Connector connect_;
    bool cancelled_ = false;
    std::unique_ptr<QLockFile> lock_;
    QString openedKey_; // the key the database was opened with here
};
