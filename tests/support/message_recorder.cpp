// The recorder keeps messages in arrival order across windows.
#include "tests/support/message_recorder.h"

#include <algorithm>
#include <sstream>

namespace test {
namespace {

// The innermost living recorder, or null when there is none; recordingProc writes to this one.
MessageRecorder* g_current = nullptr;

struct Name {
    UINT message;
    const char* name;
};

// Used for failure texts only. A message not listed is shown as its number, so WM_USER + 1 reads
// 0x401.
constexpr Name kNames[] = {
    {WM_NULL, "WM_NULL"},           {WM_CREATE, "WM_CREATE"},         {WM_DESTROY, "WM_DESTROY"},
    {WM_MOVE, "WM_MOVE"},           {WM_SIZE, "WM_SIZE"},             {WM_ACTIVATE, "WM_ACTIVATE"},
    {WM_SETFOCUS, "WM_SETFOCUS"},   {WM_KILLFOCUS, "WM_KILLFOCUS"},   {WM_ENABLE, "WM_ENABLE"},
    {WM_SETTEXT, "WM_SETTEXT"},     {WM_GETTEXT, "WM_GETTEXT"},       {WM_GETTEXTLENGTH, "WM_GETTEXTLENGTH"},
    {WM_CLOSE, "WM_CLOSE"},         {WM_QUIT, "WM_QUIT"},             {WM_SHOWWINDOW, "WM_SHOWWINDOW"},
    {WM_NCCREATE, "WM_NCCREATE"},   {WM_NCDESTROY, "WM_NCDESTROY"},   {WM_GETDLGCODE, "WM_GETDLGCODE"},
    {WM_KEYDOWN, "WM_KEYDOWN"},     {WM_KEYUP, "WM_KEYUP"},           {WM_CHAR, "WM_CHAR"},
    {WM_SYSKEYDOWN, "WM_SYSKEYDOWN"}, {WM_SYSKEYUP, "WM_SYSKEYUP"},   {WM_SYSCHAR, "WM_SYSCHAR"},
    {WM_INITDIALOG, "WM_INITDIALOG"}, {WM_COMMAND, "WM_COMMAND"},     {WM_SYSCOMMAND, "WM_SYSCOMMAND"},
    {WM_TIMER, "WM_TIMER"},         {WM_LBUTTONDOWN, "WM_LBUTTONDOWN"}, {WM_LBUTTONUP, "WM_LBUTTONUP"},
    {WM_USER, "WM_USER"},
};

// Makes one row of a failure text, such as "WM_COMMAND, posted, 0x1, any". The parameters come as
// text so that an expected row can say "any" where it has no value.
std::string describe(UINT message, Via via, const std::string& wParam, const std::string& lParam) {
    std::ostringstream out;
    out << messageName(message) << ", " << (via == Via::Sent ? "sent" : "posted") << ", " << wParam << ", " << lParam;
    return out.str();
}

std::string number(std::uintmax_t value) {
    std::ostringstream out;
    out << "0x" << std::hex << value;
    return out.str();
}

}  // namespace

// Recorders nest: a new one takes over and its destructor hands back to the one before. They must
// therefore be destroyed in the reverse order of their construction.
MessageRecorder::MessageRecorder() : m_previous(g_current) { g_current = this; }
MessageRecorder::~MessageRecorder() { g_current = m_previous; }
MessageRecorder* MessageRecorder::current() { return g_current; }

void MessageRecorder::record(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    // Whether the message was posted is asked of the message system at this moment, so record has
    // to be called from within the window procedure that handles the message.
    m_recorded.push_back(Recorded{hwnd, message, user::handlingPostedMessage() ? Via::Posted : Via::Sent, wParam, lParam});
}

// Returns copies, so the result outlives a later clear(). Repeated messages are all kept: two
// WM_SIZE in a row give two entries.
std::vector<Recorded> MessageRecorder::of(HWND hwnd, const std::vector<UINT>& messages) const {
    std::vector<Recorded> out;
    for (const Recorded& r : m_recorded) {
        if (hwnd && r.hwnd != hwnd) continue;
        if (!messages.empty() && std::find(messages.begin(), messages.end(), r.message) == messages.end()) continue;
        out.push_back(r);
    }
    return out;
}

::testing::AssertionResult sequenceIs(const std::vector<Recorded>& got, const std::vector<Expected>& expected) {
    bool same = got.size() == expected.size();
    // Different lengths settle the answer before the loop, which keeps the index valid in both
    // lists. The first row that differs ends the comparison.
    for (std::size_t i = 0; same && i < got.size(); ++i) {
        const Expected& e = expected[i];
        // A row {WM_COMMAND, posted, 1} accepts any lParam and any window, but not the same
        // message sent, nor one with wParam 2.
        same = got[i].message == e.message && got[i].via == e.via && (!e.wParam || *e.wParam == got[i].wParam) &&
               (!e.lParam || *e.lParam == got[i].lParam) && (!e.hwnd || e.hwnd == got[i].hwnd);
    }
    if (same) return ::testing::AssertionSuccess();
    std::ostringstream out;
    out << "\n  expected:";
    for (const Expected& e : expected) {
        out << "\n    " << describe(e.message, e.via, e.wParam ? number(*e.wParam) : "any", e.lParam ? number(static_cast<std::uintptr_t>(*e.lParam)) : "any");
    }
    out << "\n  got:";
    for (const Recorded& r : got) {
        out << "\n    " << describe(r.message, r.via, number(r.wParam), number(static_cast<std::uintptr_t>(r.lParam)));
    }
    return ::testing::AssertionFailure() << out.str();
}

LRESULT recordingProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    // Recorded before the default processing, so messages that this sends in turn follow their
    // cause: WM_CLOSE stands before the WM_DESTROY it leads to. Without a living recorder the
    // window simply behaves as a plain one.
    if (MessageRecorder* recorder = MessageRecorder::current()) recorder->record(hwnd, message, wParam, lParam);
    return DefWindowProc(hwnd, message, wParam, lParam);
}

LPCSTR recordingClass() {
    // The initialiser runs on the first call only, as registering the same class name twice would
    // fail. If registration fails, every call returns null.
    static const bool registered = [] {
        WNDCLASS wc{};
        wc.lpfnWndProc = recordingProc;
        wc.lpszClassName = "TestRecording";
        return RegisterClass(&wc) != 0;
    }();
    return registered ? "TestRecording" : nullptr;
}

std::string messageName(UINT message) {
    for (const Name& n : kNames) {
        if (n.message == message) return n.name;
    }
    return number(message);
}

}  // namespace test
