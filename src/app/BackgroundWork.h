#pragma once

#include <QString>
#include <functional>

class QWidget;

// Long file work (backup, the copy and check before a restore) runs on a
// thread of its own while a progress dialog keeps the program painted and
// shows how far it has come.  The work must not touch the shared connection
// nor any window.
namespace BackgroundWork {
using Report = std::function<void(int done, int total)>;
// Runs work and waits for it; the text of the error that stopped it, or
// empty when it finished.
QString run(QWidget* parent, const QString& label, const std::function<void(const Report&)>& work);
} // namespace BackgroundWork
