// The message-map macros, spelled as MFC 2.x programs write them: a class declares its map
// with DECLARE_MESSAGE_MAP() and defines it between BEGIN_MESSAGE_MAP(theClass, baseClass)
// and END_MESSAGE_MAP(), one entry macro per message, control notification or command.
//
// Handlers are named as the programs of that time name them: bare (`OnAppAbout`) or through a
// base class (`CWinApp::OnFileNew`). Each entry casts the member to the exact signature its
// message needs, so a handler with the wrong parameters or result does not compile.
#pragma once

#include "platform/afx/cmd_target.h"
#include "platform/win/user/controls/control_messages.h"
#include "platform/win/user/messages.h"

#include <type_traits>

class CWnd;

#define afx_msg

#define DECLARE_MESSAGE_MAP()                          \
protected:                                             \
    static const AFX_MSGMAP* GetThisMessageMap();      \
    const AFX_MSGMAP* GetMessageMap() const override;

#define BEGIN_MESSAGE_MAP(theClass, baseClass)                                        \
    const AFX_MSGMAP* theClass::GetMessageMap() const { return GetThisMessageMap(); } \
    const AFX_MSGMAP* theClass::GetThisMessageMap() {                                 \
        using ThisClass = theClass;                                                   \
        using TheBaseClass = baseClass;                                               \
        static const AFX_MSGMAP_ENTRY _messageEntries[] = {

#define END_MESSAGE_MAP()                                                                        \
        {0, 0, 0, 0, AfxSig_end, {}}};                                                      \
        static_assert(std::is_base_of_v<TheBaseClass, ThisClass>, "the base class is not a base"); \
        static const AFX_MSGMAP messageMap = {&TheBaseClass::GetThisMessageMap, _messageEntries}; \
        return &messageMap;                                                                      \
    }

// One entry: the message, code and id range it answers, and the handler stored in the member
// `sig` of AfxHandler after a cast to exactly that member's signature `Pmf`.
#define AFX_MSG_ENTRY(message, code, id, lastId, sig, Pmf, memberFxn)                       \
    {message, static_cast<WORD>(code), static_cast<WORD>(id), static_cast<WORD>(lastId),    \
     AfxSig_##sig, {.sig = static_cast<Pmf>(&ThisClass::memberFxn)}},

// Commands from menus and accelerators.
#define ON_COMMAND(id, memberFxn) AFX_MSG_ENTRY(WM_COMMAND, CN_COMMAND, id, id, vv, AFX_PMSG, memberFxn)
// A command handler that returns FALSE to let the routing try the next target.
#define ON_COMMAND_EX(id, memberFxn) \
    AFX_MSG_ENTRY(WM_COMMAND, CN_COMMAND, id, id, bw, BOOL (CCmdTarget::*)(UINT), memberFxn)

// Notifications that controls send to their parent in WM_COMMAND.
#define ON_CONTROL(wNotifyCode, id, memberFxn) \
    AFX_MSG_ENTRY(WM_COMMAND, wNotifyCode, id, id, vv, AFX_PMSG, memberFxn)
#define ON_BN_CLICKED(id, memberFxn) ON_CONTROL(BN_CLICKED, id, memberFxn)
#define ON_BN_DOUBLECLICKED(id, memberFxn) ON_CONTROL(BN_DOUBLECLICKED, id, memberFxn)
#define ON_LBN_SELCHANGE(id, memberFxn) ON_CONTROL(LBN_SELCHANGE, id, memberFxn)
#define ON_LBN_DBLCLK(id, memberFxn) ON_CONTROL(LBN_DBLCLK, id, memberFxn)
#define ON_LBN_SELCANCEL(id, memberFxn) ON_CONTROL(LBN_SELCANCEL, id, memberFxn)
#define ON_LBN_SETFOCUS(id, memberFxn) ON_CONTROL(LBN_SETFOCUS, id, memberFxn)
#define ON_LBN_KILLFOCUS(id, memberFxn) ON_CONTROL(LBN_KILLFOCUS, id, memberFxn)
#define ON_CBN_SELCHANGE(id, memberFxn) ON_CONTROL(CBN_SELCHANGE, id, memberFxn)
#define ON_CBN_DBLCLK(id, memberFxn) ON_CONTROL(CBN_DBLCLK, id, memberFxn)
#define ON_CBN_SETFOCUS(id, memberFxn) ON_CONTROL(CBN_SETFOCUS, id, memberFxn)
#define ON_CBN_KILLFOCUS(id, memberFxn) ON_CONTROL(CBN_KILLFOCUS, id, memberFxn)
#define ON_CBN_DROPDOWN(id, memberFxn) ON_CONTROL(CBN_DROPDOWN, id, memberFxn)
#define ON_EN_CHANGE(id, memberFxn) ON_CONTROL(EN_CHANGE, id, memberFxn)
#define ON_EN_UPDATE(id, memberFxn) ON_CONTROL(EN_UPDATE, id, memberFxn)
#define ON_EN_SETFOCUS(id, memberFxn) ON_CONTROL(EN_SETFOCUS, id, memberFxn)
#define ON_EN_KILLFOCUS(id, memberFxn) ON_CONTROL(EN_KILLFOCUS, id, memberFxn)

// Window messages, each with the handler name and signature of CWnd.
#define ON_WM_CREATE() AFX_MSG_ENTRY(WM_CREATE, 0, 0, 0, is, int (CWnd::*)(CREATESTRUCT*), OnCreate)
#define ON_WM_DESTROY() AFX_MSG_ENTRY(WM_DESTROY, 0, 0, 0, vv, AFX_PMSG, OnDestroy)
#define ON_WM_NCDESTROY() AFX_MSG_ENTRY(WM_NCDESTROY, 0, 0, 0, vv, AFX_PMSG, OnNcDestroy)
#define ON_WM_CLOSE() AFX_MSG_ENTRY(WM_CLOSE, 0, 0, 0, vv, AFX_PMSG, OnClose)
#define ON_WM_TIMER() AFX_MSG_ENTRY(WM_TIMER, 0, 0, 0, vw, void (CWnd::*)(UINT), OnTimer)
#define ON_WM_SIZE() AFX_MSG_ENTRY(WM_SIZE, 0, 0, 0, vwii, void (CWnd::*)(UINT, int, int), OnSize)
#define ON_WM_SETFOCUS() AFX_MSG_ENTRY(WM_SETFOCUS, 0, 0, 0, vW, void (CWnd::*)(CWnd*), OnSetFocus)

// A message of the framework's own with a void () handler.
#define ON_MESSAGE_VOID(message, memberFxn) AFX_MSG_ENTRY(message, 0, 0, 0, vv, AFX_PMSG, memberFxn)
