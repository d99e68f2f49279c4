#pragma once

#include <QString>

// Reading from the terminal for the command-line modes.
namespace TerminalInput {
// Shows the label and reads one line from standard input; on a terminal the
// typed characters are not echoed.  Every call reads from the same stream.
QString readSecret(const QString& label);
// True when standard input is a terminal (a person typing).
bool interactive();
} // namespace TerminalInput
