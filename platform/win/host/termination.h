// Requests from outside to end the program: SIGTERM, SIGINT and the end of the desktop
// session. Each becomes one call of the handler from the message loop, never from inside
// a signal handler.
#pragma once

#include <functional>

namespace host {

// Installs the handler (replacing the one before); an empty handler makes the requests
// do nothing until the next one is installed.
void onTerminationRequest(std::function<void()> handler);

}  // namespace host
