#pragma once

// lansui-admin: backup, restore, check and password reset from the command
// line, for administrators and scheduled jobs.  Never opens a window;
// reports on stdout and stderr.  Exit status 0 only when the command did
// everything it was asked.
int adminMain(int argc, char* argv[]);
