/*
 * Checks PATH for a case's programs and the environment for whether a skip is allowed, and logs
 * the reason for each skip.
 */
#include "tests/integration/support/desktop_requirements.h"

#include <cstdlib>
#include <fstream>

#include "tests/integration/support/processes.h"

namespace test {

std::string missingPrograms(std::initializer_list<const char*> programs) {
    std::string missing;
    // Two absent programs a and b give "a, b not installed".
    for (const char* program : programs)
        if (!onPath(program)) missing += std::string(missing.empty() ? "" : ", ") + program;
    return missing.empty() ? missing : missing + " not installed";
}

bool desktopsRequired() {
    const char* value = std::getenv("VELMORA_REQUIRE_DESKTOPS");
    return value && std::string(value) == "1";
}

void noteSkip(const std::string& reason) {
    // Null outside a running test, so noteSkip() belongs in a case's body.
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    std::ofstream(VELMORA_SKIP_LOG_FILE, std::ios::app) << test->test_suite_name() << "." << test->name() << ": " << reason << "\n";
}

}  // namespace test
