// The signals the program takes over: a write to a pipe that nobody reads any more fails
// with its error instead of ending the program.
#include "platform/win/host/termination.h"

#include "tests/support/file_conditions.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <unistd.h>

namespace {

TEST(Termination, AWriteToAPipeWithoutAReaderFailsAndTheProgramGoesOn) {
    int code = test::inChildProcess([] {
        host::holdTerminationRequests();
        int ends[2];
        if (::pipe(ends) != 0) return 2;
        ::close(ends[0]);
        return ::write(ends[1], "warning", 7) < 0 && errno == EPIPE ? 0 : 1;
    });
    EXPECT_EQ(code, 0) << "255: the write ended the program";
}

}  // namespace
