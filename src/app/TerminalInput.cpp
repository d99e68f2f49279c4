/*
 * Reads one line from standard input, turning echo off while a terminal is attached and restoring
 * the saved settings afterwards.
 */
#include "app/TerminalInput.h"

#include <QTextStream>
#include <cstdio>
#include <termios.h>
#include <unistd.h>

bool TerminalInput::interactive() {
    return isatty(STDIN_FILENO);
}

QString TerminalInput::readSecret(const QString& label) {
    QTextStream out(stdout);
    out << label << Qt::flush;
    termios old{};
    // The settings must be read successfully so they can be restored; piped input skips the echo
    // change.
    const bool tty = isatty(STDIN_FILENO) && tcgetattr(STDIN_FILENO, &old) == 0;
    if (tty) {
        termios quiet = old;
        quiet.c_lflag &= ~tcflag_t(ECHO);
        tcsetattr(STDIN_FILENO, TCSANOW, &quiet);
    }
    // One stream for every answer: a stream reads ahead of the line it returns.
    static QTextStream in(stdin);
    const QString line = in.readLine();
    if (tty) {
        tcsetattr(STDIN_FILENO, TCSANOW, &old);
        // The typed newline was not echoed, so one is printed.
        out << Qt::endl;
    }
    return line;
}
