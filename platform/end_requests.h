#pragma once

// Requests from outside the program to end it: SIGTERM (a shut-down, a
// kill), SIGINT (Ctrl+C) and SIGHUP (the terminal the program was started
// from was closed). A program that catches them ends as a close of its
// window ends it, with its save: the handlers only note a request, and the
// window's message pump hands each one on as a quit message (window.h).

namespace Platform {

// From now on the three signals are noted instead of ending the process at
// once. Process-wide; a second call changes nothing.
void CatchEndRequests();

// True once for each request noted since the last call; from any thread.
bool TakeEndRequest();

} // namespace Platform
