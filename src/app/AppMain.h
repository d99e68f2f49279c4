#pragma once

// The whole run of the program: arguments, start-up, login, main window.
int appMain(int argc, char* argv[]);
