#pragma once

class OnlyOneApplication;
struct LoginUserInfo;

// The program from start to end; returns the exit code:
//   0  another copy runs, the updater took over, or a normal end (also one
//      that a stop signal, SIGTERM or SIGINT, asked for);
//   1  the user's services could not be started;
//   2  the sign-in did not complete (failed, the login dialog was closed, or
//      a stop signal came before the main window ran).
// Started with the crash reporter's argument, it shows the crash report form
// instead.
int runVequa(int& argc, char** argv);

// Everything after a completed sign-in, up to the end of the event loop.
int runSignedIn(OnlyOneApplication& application, LoginUserInfo& user);
