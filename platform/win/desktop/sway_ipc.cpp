/*
 * Carries out one request and answer per connection over sway's Unix socket. An exchange connects,
 * sends a header and payload, reads the answer's header, checks it, and then reads as many bytes
 * as that header announces. The socket is non-blocking, so all waiting happens in poll, measured
 * against a single deadline for the whole exchange. Any failure gives nullopt and closes the
 * socket, and nothing but the path and time-out carries over to the next request.
 */
#include "platform/win/desktop/sway_ipc.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>

namespace desktop {
namespace {

constexpr char kMagic[] = {'i', '3', '-', 'i', 'p', 'c'};
constexpr std::uint32_t kRunCommand = 0;
constexpr std::uint32_t kGetOutputs = 3;
constexpr std::uint32_t kGetTree = 4;
// 6 bytes of magic and two 4-byte numbers: 14 bytes.
constexpr std::size_t kHeaderSize = sizeof kMagic + 2 * sizeof(std::uint32_t);
// 1 MiB (1048576 bytes); an answer of exactly that length is still accepted.
constexpr std::uint32_t kLargestAnswer = 1u << 20;

using Clock = std::chrono::steady_clock;

// Owns the descriptor and closes it on every return path; copying is barred because two owners
// would close the same number twice.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : m_fd(fd) {}
    FileDescriptor(const FileDescriptor&) = delete;
    ~FileDescriptor() {
        if (m_fd >= 0) ::close(m_fd);
    }
    int get() const { return m_fd; }

private:
    int m_fd;
};

// Waits until the socket is ready for events, or the deadline has passed.
bool waitFor(int fd, short events, Clock::time_point deadline) {
    for (;;) {
        // Worked out again on each round, so a signal that interrupts poll does not lengthen the
        // wait. Less than a whole millisecond left rounds down to 0 and counts as passed.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0) return false;
        pollfd poller{fd, events, 0};
        const int ready = ::poll(&poller, 1, int(left));
        // poll also reports an error or a hang-up as ready, so true does not promise data: the
        // send or receive that follows finds out.
        if (ready > 0) return true;
        if (ready < 0 && errno != EINTR) return false;
    }
}

bool sendAll(int fd, const std::string& bytes, Clock::time_point deadline) {
    std::size_t sent = 0;
    while (sent < bytes.size()) {
        if (!waitFor(fd, POLLOUT, deadline)) return false;
        // MSG_NOSIGNAL turns a peer that has closed into an error return instead of a SIGPIPE that
        // would end the process. A send may take only part of the bytes, and the loop goes on from
        // there.
        const ssize_t n = ::send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n < 0 && errno != EINTR && errno != EAGAIN) return false;
        if (n > 0) sent += std::size_t(n);
    }
    return true;
}

bool receiveAll(int fd, char* into, std::size_t size, Clock::time_point deadline) {
    std::size_t got = 0;
    while (got < size) {
        if (!waitFor(fd, POLLIN, deadline)) return false;
        const ssize_t n = ::recv(fd, into + got, size - got, 0);
        // Zero bytes means the other side closed before the answer was complete. A size of 0 never
        // enters the loop and succeeds, so an empty answer is valid.
        if (n == 0) return false;
        if (n < 0 && errno != EINTR && errno != EAGAIN) return false;
        if (n > 0) got += std::size_t(n);
    }
    return true;
}

class SwaySocket final : public SwayIpc {
public:
    SwaySocket(std::string path, std::chrono::milliseconds timeout) : m_path(std::move(path)), m_timeout(timeout) {}

    std::optional<std::string> runCommand(const std::string& command) override { return exchange(kRunCommand, command); }
    std::optional<std::string> getOutputs() override { return exchange(kGetOutputs, {}); }
    std::optional<std::string> getTree() override { return exchange(kGetTree, {}); }

private:
    // One message of the type and its answer, which must be of the same type.
    std::optional<std::string> exchange(std::uint32_t type, const std::string& payload) {
        // Taken once, before connecting: if sending uses 1500 of 2000 ms, the answer has 500 ms
        // left.
        const auto deadline = Clock::now() + m_timeout;
        sockaddr_un address{};
        // The path must be shorter than sun_path, so that the zeroed last byte still ends it.
        if (m_path.empty() || m_path.size() >= sizeof address.sun_path) return std::nullopt;
        address.sun_family = AF_UNIX;
        std::memcpy(address.sun_path, m_path.data(), m_path.size());
        FileDescriptor socket(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
        if (socket.get() < 0) return std::nullopt;
        // A local socket connects at once or not at all.
        if (::connect(socket.get(), reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) return std::nullopt;

        // The header is the magic, then the payload's length and the message type, in the
        // machine's own byte order.
        std::string message(kMagic, sizeof kMagic);
        const std::uint32_t header[2] = {std::uint32_t(payload.size()), type};
        message.append(reinterpret_cast<const char*>(header), sizeof header);
        message += payload;
        if (!sendAll(socket.get(), message, deadline)) return std::nullopt;

        char answerHeader[kHeaderSize];
        if (!receiveAll(socket.get(), answerHeader, kHeaderSize, deadline)) return std::nullopt;
        std::uint32_t lengthAndType[2];
        // The numbers start at offset 6, which is not aligned for a 32-bit read, so they are
        // copied out.
        std::memcpy(lengthAndType, answerHeader + sizeof kMagic, sizeof lengthAndType);
        // Checked before the answer's buffer is allocated, so a wrong header cannot ask for up to
        // 4 GiB.
        if (std::memcmp(answerHeader, kMagic, sizeof kMagic) != 0 || lengthAndType[1] != type ||
            lengthAndType[0] > kLargestAnswer)
            return std::nullopt;
        std::string answer(lengthAndType[0], '\0');
        if (!receiveAll(socket.get(), answer.data(), answer.size(), deadline)) return std::nullopt;
        return answer;
    }

    std::string m_path;
    std::chrono::milliseconds m_timeout;
};

}  // namespace

std::unique_ptr<SwayIpc> makeSwaySocket(std::string socketPath, std::chrono::milliseconds timeout) {
    return std::make_unique<SwaySocket>(std::move(socketPath), timeout);
}

}  // namespace desktop
