#pragma once

// lansui-admin: backup, restore, check, password reset and the move to a
// PostgreSQL server from the command line, for administrators and scheduled
// jobs.  Never opens a window; reports on stdout and stderr.  Exit status 0
// only when the command did everything it was asked.
int adminMain(int argc, char* argv[]);
