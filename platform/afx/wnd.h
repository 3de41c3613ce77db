// The framework's window: a C++ object bound to a window handle. Its messages pass through
// its message map to member handlers, with the default processing of the window's class
// behind them, and its commands enter the command routing.
#pragma once

#include "platform/afx/afx_string.h"
#include "platform/afx/msg_map.h"
#include "platform/win/user/message_box.h"
#include "platform/win/user/window.h"

using LPCREATESTRUCT = CREATESTRUCT*;

// The ranges of keyboard and mouse messages.
constexpr UINT WM_KEYFIRST = 0x0100;
constexpr UINT WM_KEYLAST = 0x0108;
constexpr UINT WM_MOUSEFIRST = 0x0200;
constexpr UINT WM_MOUSELAST = 0x0209;

struct CCreateContext;
class CFrameWnd;
class CWnd;

// What UpdateData hands to DoDataExchange: the direction and the window the data is in.
struct CDataExchange {
    BOOL m_bSaveAndValidate;
    CWnd* m_pDlgWnd;
};

class CWnd : public CCmdTarget {
    DECLARE_DYNCREATE(CWnd)

public:
    CWnd() = default;
    // A window still attached is destroyed with its object.
    ~CWnd() override;

    HWND m_hWnd = nullptr;

    HWND GetSafeHwnd() const { return m_hWnd; }
    operator HWND() const { return m_hWnd; }

    // The object attached to a window; for a window that has none, a temporary object that
    // lives until the application's next idle time (never keep it).
    static CWnd* FromHandle(HWND hWnd);
    // The object attached to a window, or nullptr.
    static CWnd* FromHandlePermanent(HWND hWnd);
    // Deletes the temporary objects made by FromHandle.
    static void DeleteTempMap();

    BOOL Attach(HWND hWndNew);
    HWND Detach();

    // Creation: PreCreateWindow may adjust every parameter; the window is attached to this
    // object before its procedure sees the first message.
    virtual BOOL Create(LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                        CWnd* pParentWnd, UINT nID, CCreateContext* pContext = nullptr);
    BOOL CreateEx(DWORD dwExStyle, LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle, int x,
                  int y, int nWidth, int nHeight, HWND hWndParent, HMENU nIDorHMenu,
                  LPVOID lpParam = nullptr);
    virtual BOOL PreCreateWindow(CREATESTRUCT& cs);
    virtual BOOL DestroyWindow();

    // Messages.
    LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
    BOOL PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
    // Sends to every child (and their children when bDeep); with bOnlyPerm, only to
    // children that have an object attached.
    void SendMessageToDescendants(UINT message, WPARAM wParam = 0, LPARAM lParam = 0,
                                  BOOL bDeep = TRUE, BOOL bOnlyPerm = FALSE);

    // Texts, state and relations.
    void SetWindowText(LPCSTR lpszString);
    int GetWindowText(LPSTR lpszStringBuf, int nMaxCount) const;
    void GetWindowText(CString& rString) const;
    int GetWindowTextLength() const;
    BOOL ShowWindow(int nCmdShow);
    BOOL EnableWindow(BOOL bEnable = TRUE);
    BOOL IsWindowEnabled() const;
    BOOL IsWindowVisible() const;
    BOOL IsIconic() const;
    DWORD GetStyle() const;
    int GetDlgCtrlID() const;
    CWnd* GetDlgItem(int nID) const;
    CWnd* GetParent() const;
    // The nearest frame window among the parents, or nullptr.
    CFrameWnd* GetParentFrame() const;
    CWnd* GetLastActivePopup() const;
    CWnd* SetFocus();
    void BringWindowToTop();
    void MoveWindow(int x, int y, int nWidth, int nHeight, BOOL bRepaint = TRUE);
    void GetClientRect(RECT* lpRect) const;

    // The caption defaults to the application name.
    int MessageBox(LPCSTR lpszText, LPCSTR lpszCaption = nullptr, UINT nType = MB_OK);
    // The owner for a modal window: pParent, else the main window's last active pop-up.
    static HWND GetSafeOwner(CWnd* pParent);
    UINT SetTimer(UINT nIDEvent, UINT nElapse, TIMERPROC lpfnTimer);
    BOOL KillTimer(UINT nIDEvent);

    // Dialog data exchange: DoDataExchange moves data between controls and members, into the
    // members when bSaveAndValidate. The framework's classes bind nothing themselves.
    BOOL UpdateData(BOOL bSaveAndValidate = TRUE);
    virtual void DoDataExchange(CDataExchange* pDX);

    // The message loop offers each message here first, from the window it is for up to the
    // main window; TRUE when it was consumed (an accelerator, a dialog key).
    virtual BOOL PreTranslateMessage(MSG* pMsg);

    // Every message of the window arrives here: the message map first, then DefWindowProc.
    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    // Dispatches through the message map; FALSE when no entry handled the message.
    virtual BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult);
    // WM_COMMAND: menus, accelerators and control notifications enter the command routing.
    virtual BOOL OnCommand(WPARAM wParam, LPARAM lParam);
    // The processing of the window's class (or of the procedure this object replaced).
    virtual LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    // Called after the window is gone and detached; frames and views delete themselves here.
    virtual void PostNcDestroy();

protected:
    // The default processing of the message being handled now.
    LRESULT Default();

    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnDestroy();
    afx_msg void OnNcDestroy();
    afx_msg void OnClose();
    afx_msg void OnTimer(UINT nIDEvent);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnSetFocus(CWnd* pOldWnd);

    // The procedure the window had before this object took it over, for windows of classes
    // that are not the framework's own (dialogs); nullptr means ::DefWindowProc.
    WNDPROC m_pfnSuper = nullptr;

    friend void AfxHookWindowCreate(CWnd* pWnd);

    DECLARE_MESSAGE_MAP()
};

// The window procedure of every window with an object attached.
LRESULT AfxWndProc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam);
// Calls pWnd->WindowProc, keeping the message for Default(); an exception of the framework
// escaping a handler is reported and ends only that message.
LRESULT AfxCallWndProc(CWnd* pWnd, HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam);

// The next window created is attached to pWnd (and taken over with AfxWndProc) before its
// procedure sees any message; AfxUnhookWindowCreate is FALSE when that never happened.
void AfxHookWindowCreate(CWnd* pWnd);
BOOL AfxUnhookWindowCreate();

// The framework's window classes, registered at the first CreateEx: "AfxWnd" for child
// windows and "AfxFrameOrView" for frames and views.
extern const char _afxWnd[];
extern const char _afxWndFrameOrView[];

// Registers (once) a framework window class with these attributes and returns its name.
LPCSTR AfxRegisterWndClass(UINT nClassStyle, HCURSOR hCursor = nullptr, HBRUSH hbrBackground = nullptr,
                           HICON hIcon = nullptr);
