#pragma once

#include <QString>

// Fixed facts about the program shown in its windows.
namespace AppInfo {
inline const QString title = QStringLiteral("岚穗物品管理软件");
inline const QString edition = QStringLiteral("单机版");
// The project's version in the build files.
inline const QString version = QStringLiteral(LANSUI_VERSION);
} // namespace AppInfo
