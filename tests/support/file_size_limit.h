// A real fault for tests: while one lives, the process may make no file larger than the
// limit, so a write past it fails (EFBIG) as a write to a full disk fails, and no signal
// ends the process; or, with Signal::asTheProgramSetIt, SIGXFSZ stays as the program under
// test left it, as under a real `ulimit -f`.
#pragma once

#include <cstddef>

namespace test {

class FileSizeLimit {
public:
    enum class Signal { ignored, asTheProgramSetIt };
    explicit FileSizeLimit(std::size_t bytes, Signal signal = Signal::ignored);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    unsigned long long m_oldLimit;  // the soft limit before
    void (*m_oldHandler)(int);      // what SIGXFSZ did before
};

}  // namespace test
