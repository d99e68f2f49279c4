#pragma once

#include <QString>

class QDialog;
class QGroupBox;
class QHBoxLayout;
class QLineEdit;
class QPushButton;
class QVBoxLayout;
class QWidget;

// What the backup, restore and clearing dialogs share: the picture and the
// lines at the top, the group with the read-only file box and "选择路径", and
// the row of the action button (the default) and "退出" (which closes).
namespace BackupDialogParts {
QVBoxLayout* header(QWidget* dialog, const QStringList& lines);
QGroupBox* fileGroup(QWidget* dialog, const QString& title, QLineEdit** box, QPushButton** choose);
QHBoxLayout* buttonRow(QDialog* dialog, const QString& action, const QString& actionName,
                       QPushButton** actionButton, QPushButton** exitButton);
} // namespace BackupDialogParts
