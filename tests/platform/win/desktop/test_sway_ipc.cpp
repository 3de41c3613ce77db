/*
 * Checks the client side of sway's IPC over a real Unix socket, with a small server thread playing
 * the compositor. A test creates the server, confirms it is ready, gives serve() the raw reply and
 * then lets the client connect. The server records what it was sent, and the test reads that only
 * after join(). Malformed, missing and late replies, and paths that cannot be connected to, must
 * all end as no answer.
 */
#include "platform/win/desktop/sway_ipc.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <thread>

#include "desktop_fixture.h"

namespace desktop::test {
namespace {

using namespace std::chrono_literals;

// A compositor's end of the socket, answering one connection on its own thread.
class FakeCompositor {
public:
    // The socket listens before the constructor returns, so a client may connect before the server
    // thread reaches accept(). Binding fails if the path already exists, which ready() then
    // reports.
    explicit FakeCompositor(std::string path) : m_path(std::move(path)) {
        m_listener = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, m_path.c_str(), sizeof address.sun_path - 1);
        m_ready = m_listener >= 0 && ::bind(m_listener, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
                  ::listen(m_listener, 1) == 0;
    }
    ~FakeCompositor() {
        // The thread uses this object's members, so it must end before they go. It waits in
        // accept() until a client connects, so a test that calls serve() must also connect.
        if (m_thread.joinable()) m_thread.join();
        if (m_listener >= 0) ::close(m_listener);
    }
    bool ready() const { return m_ready; }

    // Reads one message and writes back `reply` (raw bytes); with `hold`, answers nothing
    // and keeps the connection open until the client has gone.
    void serve(std::string reply, bool hold = false) {
        m_thread = std::thread([this, reply = std::move(reply), hold] {
            const int client = ::accept(m_listener, nullptr, nullptr);
            if (client < 0) return;
            // A header is 14 bytes: 6 of magic, 4 of payload length and 4 of type.
            char header[14];
            if (readAll(client, header, sizeof header)) {
                std::uint32_t lengthAndType[2];
                // The numbers start at offset 6, which is not aligned for a 32-bit read, so they
                // are copied out.
                std::memcpy(lengthAndType, header + 6, sizeof lengthAndType);
                received.assign(header, 6);
                receivedType = lengthAndType[1];
                std::string payload(lengthAndType[0], '\0');
                if (readAll(client, payload.data(), payload.size())) receivedPayload = payload;
            }
            if (hold) {
                char byte;
                // The read returns 0 once the client closes its end, which ends the wait.
                while (::read(client, &byte, 1) > 0) {
                }
            } else {
                ::write(client, reply.data(), reply.size());
            }
            ::close(client);
        });
    }
    // Needed before the received fields are read, as the thread writes them without a lock.
    void join() { m_thread.join(); }

    std::string received;  // the magic the client sent
    // Starts at a value no test expects, so a 0 must have come from a message.
    std::uint32_t receivedType = 99;
    std::string receivedPayload;

    // Also builds the broken replies, which are cut from a good one. A payload of "[]" gives 6 + 8
    // + 2 = 16 bytes.
    static std::string message(std::uint32_t type, const std::string& payload) {
        std::string bytes = "i3-ipc";
        const std::uint32_t header[2] = {std::uint32_t(payload.size()), type};
        bytes.append(reinterpret_cast<const char*>(header), sizeof header);
        return bytes + payload;
    }

private:
    static bool readAll(int fd, char* into, std::size_t size) {
        std::size_t got = 0;
        while (got < size) {
            // A stream may deliver a message in pieces, so this goes on until the full size is
            // there. A size of 0, as for an empty payload, succeeds without reading.
            const ssize_t n = ::read(fd, into + got, size - got);
            if (n <= 0) return false;
            got += std::size_t(n);
        }
        return true;
    }

    std::string m_path;
    int m_listener = -1;
    bool m_ready = false;
    std::thread m_thread;
};

class SwayIpcTest : public DesktopTest {
protected:
    std::string socketPath() const { return root() + "/sway-ipc.sock"; }
};

TEST_F(SwayIpcTest, SendsARunCommandMessageAndReadsTheAnswer) {
    FakeCompositor sway(socketPath());
    ASSERT_TRUE(sway.ready());
    sway.serve(FakeCompositor::message(0, R"([{"success":true}])"));
    const auto answer = makeSwaySocket(socketPath(), 5s)->runCommand("output * bg \"/x.png\" tile");
    sway.join();
    EXPECT_EQ(sway.received, "i3-ipc");
    EXPECT_EQ(sway.receivedType, 0u);
    EXPECT_EQ(sway.receivedPayload, "output * bg \"/x.png\" tile");
    EXPECT_EQ(answer, R"([{"success":true}])");
}

TEST_F(SwayIpcTest, AsksForTheTreeAndRefusesAnAnswerOfAnotherType) {
    FakeCompositor sway(socketPath());
    ASSERT_TRUE(sway.ready());
    sway.serve(FakeCompositor::message(4, R"({"type":"root"})"));
    EXPECT_EQ(makeSwaySocket(socketPath(), 5s)->getTree(), R"({"type":"root"})");
    sway.join();
    EXPECT_EQ(sway.receivedType, 4u);
    EXPECT_EQ(sway.receivedPayload, "");

    // The first server's socket file is still there, so the second needs a path of its own.
    FakeCompositor confused(socketPath() + "2");
    ASSERT_TRUE(confused.ready());
    confused.serve(FakeCompositor::message(0, R"([{"success":true}])"));
    EXPECT_FALSE(makeSwaySocket(socketPath() + "2", 5s)->getTree());
}

struct BadAnswer {
    const char* name;
    std::string bytes;
};

class SwayIpcBadAnswers : public SwayIpcTest, public ::testing::WithParamInterface<BadAnswer> {};

TEST_P(SwayIpcBadAnswers, AreNoAnswer) {
    FakeCompositor sway(socketPath());
    ASSERT_TRUE(sway.ready());
    sway.serve(GetParam().bytes);
    EXPECT_FALSE(makeSwaySocket(socketPath(), 5s)->runCommand("nop"));
}

// CutShort keeps 20 of 32 bytes: the whole header and 6 of the 18 payload bytes it announces.
// Nothing closes the connection without a reply.
INSTANTIATE_TEST_SUITE_P(
    Answers, SwayIpcBadAnswers,
    ::testing::Values(BadAnswer{"WrongMagic", "i4-ipc" + FakeCompositor::message(0, "[]").substr(6)},
                      BadAnswer{"WrongType", FakeCompositor::message(3, "[]")},
                      BadAnswer{"CutShort", FakeCompositor::message(0, "[{\"success\":true}]").substr(0, 20)},
                      BadAnswer{"Nothing", ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SwayIpcTest, ACompositorThatNeverAnswersIsLeftAtTheTimeOut) {
    FakeCompositor sway(socketPath());
    ASSERT_TRUE(sway.ready());
    // When the client gives up after 200 ms and closes, the held thread ends too, and the
    // destructor can join it.
    sway.serve({}, true);
    EXPECT_FALSE(makeSwaySocket(socketPath(), 200ms)->runCommand("nop"));
}

TEST_F(SwayIpcTest, NoSocketIsNoAnswer) {
    EXPECT_FALSE(makeSwaySocket(socketPath(), 1s)->runCommand("nop"));
    EXPECT_FALSE(makeSwaySocket("", 1s)->runCommand("nop"));
    // This path is longer than the address structure of a Unix socket can hold.
    EXPECT_FALSE(makeSwaySocket("/" + std::string(200, 'x'), 1s)->runCommand("nop"));
}

}  // namespace
}  // namespace desktop::test
