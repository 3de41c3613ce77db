/*
 * Lowers only the soft limit, which an unprivileged process may raise again up to the hard one.
 */
#include "tests/support/file_size_limit.h"

#include <csignal>
#include <sys/resource.h>

namespace test {

FileSizeLimit::FileSizeLimit(std::size_t bytes, Signal signal) {
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    m_oldLimit = limit.rlim_cur;
    // Setting a handler is how signal() tells the old one, so it is put straight back when the
    // program's own is wanted.
    m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    if (signal == Signal::asTheProgramSetIt) std::signal(SIGXFSZ, m_oldHandler);
    limit.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limit);
}

FileSizeLimit::~FileSizeLimit() {
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = m_oldLimit;
    setrlimit(RLIMIT_FSIZE, &limit);
    std::signal(SIGXFSZ, m_oldHandler);
}

}  // namespace test
