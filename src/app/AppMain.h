#pragma once

// The exit code with which a window sends the program back to its login
// (after a restore): the database is opened afresh and the login shown.
constexpr int restartLoginExitCode = 0x4c53;

// The whole run of the program: arguments, start-up, login, main window.
int appMain(int argc, char* argv[]);
