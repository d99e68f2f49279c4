#pragma once

#include <QString>
#include <functional>

// Hands a file to the desktop's default application.  Kept apart so tests can
// replace it and never start a real spreadsheet program.
class DesktopOpener {
public:
    using Handler = std::function<bool(const QString& path)>;

    // False when nothing could be started for the file.
    static bool open(const QString& path);
    // Replaces the opener (tests); an empty handler restores the desktop's.
    static void setHandler(Handler handler);
};
