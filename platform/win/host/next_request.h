// NEXT from outside the program: the running copy serves one method, Next, on the user's
// session bus under a well-known name, and `velmora --next` calls it. The bus admits only its
// own user; the service also refuses a caller of any other user, so that a bus that admits
// others can still do no more than that user could. The service answers each call at once
// and leaves the work to its handler, which runs in the message loop like any other event.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>

namespace host {

// The name, object path and interface of the service.
inline constexpr const char* kNextServiceName = "org.velmora.Velmora";
inline constexpr const char* kNextServicePath = "/org/velmora/Velmora";
inline constexpr const char* kNextServiceInterface = "org.velmora.Velmora";

class NextService {
public:
    virtual ~NextService() = default;
};

// Serves Next, calling `next` for each call of the service's own user, until the result is
// destroyed; nullptr when there is no session bus or another process holds the name.
std::unique_ptr<NextService> serveNextRequests(std::function<void()> next);

// The outcome of one call, for the command line: done, or what went wrong in a sentence.
struct NextCallResult {
    bool done = false;
    std::string error;
};

// Calls Next of the copy that serves it, waiting at most `timeout` for its answer; starts
// nothing when none serves it.
NextCallResult callNext(std::chrono::milliseconds timeout);

}  // namespace host
