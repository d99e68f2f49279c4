#pragma once

#include <QApplication>

// The program's application object: an engine error that escapes a window's
// handler stops that handler and is shown to the user, as a plain message.
class Application : public QApplication {
public:
    Application(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};
