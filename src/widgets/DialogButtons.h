#pragma once

#include <QString>

class QDialog;
class QHBoxLayout;
class QPushButton;

// The row at the foot of a small dialog: its action button and "退出" (which
// closes the dialog), right-aligned.  The caller connects the action.
namespace DialogButtons {
enum class Default { None, Action };
QHBoxLayout* row(QDialog* dialog, const QString& action, const QString& actionName,
                 QPushButton** actionButton, QPushButton** exitButton,
                 Default isDefault = Default::None);
} // namespace DialogButtons
