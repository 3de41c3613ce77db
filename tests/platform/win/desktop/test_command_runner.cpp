/*
 * Runs real programs through the process runner and checks that an exit code, a failed start, a
 * time-out and a death by signal can be told apart from success. Each test makes its own runner,
 * whose argument bounds the run time of a command.
 */
#include "platform/win/desktop/command_runner.h"

#include <gtest/gtest.h>

namespace desktop::test {
namespace {

using namespace std::chrono_literals;
using Status = CommandResult::Status;

TEST(CommandRunner, ReportsExitCodeAndOutput) {
    const auto runner = makeProcessRunner(5s);
    // The noise goes to standard error, so the exact match below shows that only standard output
    // is collected.
    const CommandResult ok = runner->run({"sh", "-c", "printf 'it went'; echo noise >&2"});
    EXPECT_TRUE(ok.succeeded());
    EXPECT_EQ(ok.output, "it went");
    const CommandResult failed = runner->run({"sh", "-c", "exit 3"});
    EXPECT_EQ(failed.status, Status::Finished);
    EXPECT_EQ(failed.exitCode, 3);
    EXPECT_FALSE(failed.succeeded());
}

TEST(CommandRunner, PassesArgumentsUntouchedByAnyShell) {
    const auto runner = makeProcessRunner(5s);
    // printf repeats its format for each argument left, so every one comes back followed by a bar.
    const CommandResult result = runner->run({"printf", "%s|", "a b", "$HOME", "'q'", ";ls"});
    EXPECT_EQ(result.output, "a b|$HOME|'q'|;ls|");
}

TEST(CommandRunner, AMissingToolDoesNotStart) {
    const auto runner = makeProcessRunner(5s);
    const CommandResult result = runner->run({"velmora-no-such-tool"});
    EXPECT_EQ(result.status, Status::NotStarted);
    EXPECT_FALSE(result.succeeded());
    EXPECT_EQ(runner->run({}).status, Status::NotStarted);
}

TEST(CommandRunner, AToolThatHangsIsStoppedAtTheTimeOut) {
    const auto runner = makeProcessRunner(200ms);
    const CommandResult result = runner->run({"sleep", "60"});
    EXPECT_EQ(result.status, Status::TimedOut);
    EXPECT_FALSE(result.succeeded());
}

TEST(CommandRunner, AToolNeverWaitsForInput) {
    const auto runner = makeProcessRunner(5s);
    // cat ends only at the end of its input, so an input left open would run into the 5 s limit
    // instead of reaching the echo.
    const CommandResult result = runner->run({"sh", "-c", "cat; echo done"});
    EXPECT_TRUE(result.succeeded());
    EXPECT_EQ(result.output, "done\n");
}

TEST(CommandRunner, ACrashIsAFailure) {
    const auto runner = makeProcessRunner(5s);
    const CommandResult result = runner->run({"sh", "-c", "kill -SEGV $$"});
    EXPECT_FALSE(result.succeeded());
}

}  // namespace
}  // namespace desktop::test
