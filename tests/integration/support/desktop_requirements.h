// Which desktops a machine can run: a case names the programs it needs, and without them
// it is skipped with the reason (noted for test.sh to print), or failed where every
// desktop must be proven (VELMORA_REQUIRE_DESKTOPS=1, as CI sets).
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

namespace test {

// "" when every program is on PATH, else which are not ("xfdesktop is not installed").
std::string missingPrograms(std::initializer_list<const char*> programs);
bool desktopsRequired();
// Appends "<case>: <reason>" to build/integration-skipped.txt.
void noteSkip(const std::string& reason);

}  // namespace test

// In a case's body, before it starts anything: skips (or fails) the case when `why`, a
// text saying what is missing, is not empty.
#define INTEGRATION_SKIP_IF(why)                                      \
    do {                                                              \
        const std::string why_ = (why);                               \
        if (!why_.empty()) {                                          \
            if (::test::desktopsRequired()) FAIL() << why_;    \
            ::test::noteSkip(why_);                            \
            GTEST_SKIP() << why_;                                     \
        }                                                             \
    } while (0)

// The programs the case needs, by name.
#define INTEGRATION_REQUIRE(...) INTEGRATION_SKIP_IF(::test::missingPrograms({__VA_ARGS__}))
