// Windows and messages: window classes and procedures behind HWND handles, the message
// queue and its loop functions, show states, texts, focus and activation, and the metrics
// a window is sized by. Window texts are code page 932 byte strings.
#pragma once

#include "platform/win/user/messages.h"
#include "platform/win/user/window_styles.h"
#include "platform/win/win_types.h"

#include <cstdint>
#include <functional>

using LONG_PTR = std::intptr_t;
using SHORT = std::int16_t;

// PeekMessage options.
constexpr UINT PM_NOREMOVE = 0x0000;
constexpr UINT PM_REMOVE = 0x0001;

// GetWindow relations.
constexpr UINT GW_HWNDFIRST = 0;
constexpr UINT GW_HWNDLAST = 1;
constexpr UINT GW_HWNDNEXT = 2;
constexpr UINT GW_HWNDPREV = 3;
constexpr UINT GW_OWNER = 4;
constexpr UINT GW_CHILD = 5;

// WM_SIZE kinds.
constexpr WPARAM SIZE_RESTORED = 0;
constexpr WPARAM SIZE_MINIMIZED = 1;
constexpr WPARAM SIZE_MAXIMIZED = 2;

// WM_ACTIVATE states.
constexpr WORD WA_INACTIVE = 0;
constexpr WORD WA_ACTIVE = 1;

// Mouse messages beyond the left button.
constexpr UINT WM_MOUSEMOVE = 0x0200;
constexpr UINT WM_RBUTTONDOWN = 0x0204;
constexpr UINT WM_RBUTTONUP = 0x0205;

// Virtual keys of letters and digits are their upper-case ASCII codes.
constexpr UINT VK_LBUTTON = 0x01;
constexpr UINT VK_RBUTTON = 0x02;

// Classes and windows.
ATOM RegisterClass(const WNDCLASS* wc);
HWND CreateWindowEx(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y,
                    int width, int height, HWND parent, HMENU menuOrId, HINSTANCE instance,
                    LPVOID param);
HWND CreateWindow(LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width,
                  int height, HWND parent, HMENU menuOrId, HINSTANCE instance, LPVOID param);
// Destroys the children first; each gets WM_DESTROY then WM_NCDESTROY, its timers end and
// its handle is invalid afterwards.
BOOL DestroyWindow(HWND hwnd);
BOOL IsWindow(HWND hwnd);

// Procedures and messages.
LRESULT DefWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CallWindowProc(WNDPROC proc, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT SendMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
BOOL PostMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// Waits for the next message; FALSE when it is WM_QUIT.
BOOL GetMessage(MSG* msg, HWND hwnd, UINT filterMin, UINT filterMax);
BOOL PeekMessage(MSG* msg, HWND hwnd, UINT filterMin, UINT filterMax, UINT removeFlags);
// Posts WM_CHAR for a WM_KEYDOWN that types a character (WM_SYSCHAR for WM_SYSKEYDOWN).
BOOL TranslateMessage(const MSG* msg);
LRESULT DispatchMessage(const MSG* msg);
// The loop that next looks for a message and finds the queue empty gets WM_QUIT.
void PostQuitMessage(int exitCode);
// The state of a key as of the message last taken from the queue: bit 15 set when down.
SHORT GetKeyState(int virtualKey);

// Show state, enabling and painting.
BOOL ShowWindow(HWND hwnd, int cmdShow);
BOOL InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase);
BOOL IsIconic(HWND hwnd);
BOOL IsZoomed(HWND hwnd);
BOOL IsWindowVisible(HWND hwnd);
BOOL EnableWindow(HWND hwnd, BOOL enable);
BOOL IsWindowEnabled(HWND hwnd);

// Texts (code page 932, lengths in bytes).
BOOL SetWindowText(HWND hwnd, LPCSTR text);
int GetWindowText(HWND hwnd, LPSTR buffer, int size);
int GetWindowTextLength(HWND hwnd);

// Relations and window words.
HWND GetDlgItem(HWND dialog, int id);
int GetDlgCtrlID(HWND hwnd);
HWND GetParent(HWND hwnd);
HWND GetWindow(HWND hwnd, UINT relation);
LONG_PTR GetWindowLongPtr(HWND hwnd, int index);
LONG_PTR SetWindowLongPtr(HWND hwnd, int index, LONG_PTR value);
LONG GetWindowLong(HWND hwnd, int index);

// Geometry: client coordinates of the parent for child windows, screen coordinates otherwise.
BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint);
BOOL GetClientRect(HWND hwnd, RECT* rect);
BOOL GetWindowRect(HWND hwnd, RECT* rect);
BOOL AdjustWindowRect(RECT* rect, DWORD style, BOOL menu);
BOOL ClientToScreen(HWND hwnd, POINT* point);

// Focus and activation.
HWND SetFocus(HWND hwnd);
HWND GetFocus();
HWND GetActiveWindow();
BOOL BringWindowToTop(HWND hwnd);
HWND GetLastActivePopup(HWND owner);

// Metrics: the whole window of a top-level window is its client area plus SM_CXBORDER on each
// side and SM_CYCAPTION and SM_CYMENU (with a menu) above it.
int GetSystemMetrics(int index);
// The base units of the "System" dialog font: average width in the low word, height in the high.
LONG GetDialogBaseUnits();

// Formats like the Windows one: %d %i %u %x %X %c %s and %%, with flags, widths and the l
// prefix. Returns the length written, without the terminating zero.
int wsprintf(LPSTR buffer, LPCSTR format, ...);

// Milliseconds on the clock behind timers.
DWORD GetTickCount();

namespace user {

// Live windows, for tests that check nothing is left behind.
int windowCount();

// Runs a message through the filters of the running loops, innermost first (the dialog
// manager of a modal dialog, then what the framework added); true when one consumed it.
// A loop calls it before TranslateMessage and DispatchMessage.
bool filterMessage(MSG& msg);

// True while a window procedure handles a message that DispatchMessage took from the queue,
// false for one that came through SendMessage: test recorders tell the two apart with it.
bool handlingPostedMessage();

// Calls `hook` with the next window created, once, right after its handle exists and before
// its procedure sees WM_NCCREATE: the framework subclasses its windows there.
void hookWindowCreate(std::function<void(HWND)> hook);

// Throws away posted messages and a pending quit, so that a test starts with an empty queue.
void resetQueueForTesting();

}  // namespace user
