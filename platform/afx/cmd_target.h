// The framework's command target: the base of every object that receives commands through a
// message map, the message-map tables themselves, and the walk of those tables that command
// routing (view, document, frame, application) is built on.
#pragma once

#include "platform/afx/object.h"
#include "platform/win/user/window_styles.h"
#include "platform/win/win_types.h"

class CCmdTarget;
class CWnd;

using AFX_PMSG = void (CCmdTarget::*)();

// The signature of an entry's handler, chosen by the macro that wrote the entry.
enum AfxSig : UINT {
    AfxSig_end = 0,  // ends a table
    AfxSig_vv,       // void ()                 commands, notifications, WM_CLOSE, WM_DESTROY ...
    AfxSig_bw,       // BOOL (UINT nID)         ON_COMMAND_EX: FALSE lets the routing go on
    AfxSig_is,       // int (LPCREATESTRUCT)    WM_CREATE
    AfxSig_vw,       // void (UINT)             WM_TIMER
    AfxSig_vwii,     // void (UINT, int, int)   WM_SIZE
    AfxSig_vW,       // void (CWnd*)            WM_SETFOCUS
};

// A handler of one of those signatures; the entry's nSig says which member is set.
union AfxHandler {
    AFX_PMSG vv;
    BOOL (CCmdTarget::*bw)(UINT);
    int (CWnd::*is)(CREATESTRUCT*);
    void (CWnd::*vw)(UINT);
    void (CWnd::*vwii)(UINT, int, int);
    void (CWnd::*vW)(CWnd*);
};

// One message, control notification or command and its handler. Commands and notifications
// are WM_COMMAND entries told apart by nCode; window messages have nCode and nID 0.
struct AFX_MSGMAP_ENTRY {
    UINT nMessage;
    UINT nCode;
    UINT nID;
    UINT nLastID;
    UINT nSig;
    AfxHandler pfn;
};

// A class's table and the way to its base class's table (nullptr at CCmdTarget).
struct AFX_MSGMAP {
    const AFX_MSGMAP* (*pfnGetBaseMap)();
    const AFX_MSGMAP_ENTRY* lpEntries;
};

// Filled instead of calling the handler when a caller only asks whether one exists.
struct AFX_CMDHANDLERINFO {
    CCmdTarget* pTarget;
    const AFX_MSGMAP_ENTRY* pEntry;
};

// The notification code of a menu or accelerator command.
constexpr UINT CN_COMMAND = 0;

// The first entry of `lpEntry` (a table ended by AfxSig_end) for this message, code and id.
const AFX_MSGMAP_ENTRY* AfxFindMessageEntry(const AFX_MSGMAP_ENTRY* lpEntry, UINT nMsg, UINT nCode,
                                            UINT nID);

class CCmdTarget : public CObject {
    DECLARE_DYNAMIC(CCmdTarget)

public:
    CCmdTarget() = default;

    // Looks the command up in this object's message maps, most derived first, and calls the
    // handler found (or only reports it when pHandlerInfo is given). TRUE when handled.
    virtual BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo);

protected:
    static const AFX_MSGMAP* GetThisMessageMap();
    virtual const AFX_MSGMAP* GetMessageMap() const;
};
