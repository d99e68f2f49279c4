#pragma once

#include <QString>

class QGroupBox;
class QLineEdit;
class QPushButton;
class QVBoxLayout;
class QWidget;

// What the backup and restore dialogs share: the picture and the lines at
// the top, and the group with the read-only file box and "选择路径".
namespace BackupDialogParts {
QVBoxLayout* header(QWidget* dialog, const QStringList& lines);
QGroupBox* fileGroup(QWidget* dialog, const QString& title, QLineEdit** box, QPushButton** choose);
} // namespace BackupDialogParts
