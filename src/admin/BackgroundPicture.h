#pragma once

#include <QString>

// The main window's background picture: bj.jpg in the data folder.
namespace BackgroundPicture {
QString path(const QString& appPath);
// Puts a copy of source in place of the picture.  The file must be a
// picture the program can show; it is written under a temporary name and
// then renamed, so a failed copy leaves the old picture.  Returns what went
// wrong, empty on success.
QString replace(const QString& appPath, const QString& source);
// Removes the picture (the built-in one shows from the next start).
// Returns what went wrong, empty on success or when there was none.
QString remove(const QString& appPath);
} // namespace BackgroundPicture
