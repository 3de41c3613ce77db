// Requests from outside to end the program: SIGTERM, SIGINT, SIGHUP and the end of the
// desktop session. Each becomes one call of the handler from the message loop, never from
// inside a signal handler; one that comes during start-up waits there for the loop.
#pragma once

#include <functional>

namespace host {

// Takes over, for the rest of the run, the signals that would otherwise end the program on
// the spot: SIGTERM, SIGINT and SIGHUP become requests (SIGINT and SIGHUP only when the
// launch did not ignore them, as a job started in the background or under nohup does), and
// SIGXFSZ is ignored, so that a write past the file size limit fails as a write to a full
// disk does, and SIGPIPE, so that a message written to a pipe nobody reads any more (a
// closed terminal, a log reader gone) fails rather than ends the program. The program's entry calls it before anything else; installing a handler does
// it too.
void holdTerminationRequests();

// Installs the handler (replacing the one before); an empty handler makes the requests
// do nothing until the next one is installed.
void onTerminationRequest(std::function<void()> handler);

}  // namespace host
