#include "ui/edit_list_dlg.h"

#include "platform/win/kernel/dir_listing.h"
#include "platform/win/user/controls/control_messages.h"
#include "res/resource.h"

#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <vector>

BEGIN_MESSAGE_MAP(CEditListDlg, CDialog)
    ON_CBN_SELCHANGE(IDC_DRIVE_COMBO, OnSelChangeDrive)
    ON_LBN_DBLCLK(IDC_DIR_LIST, OnDblClkDirList)
    ON_LBN_DBLCLK(IDC_FILE_LIST, AddSelectedFiles)
    ON_BN_CLICKED(IDC_ADD, AddSelectedFiles)
    ON_BN_CLICKED(IDC_DELETE, OnDelete)
    ON_LBN_DBLCLK(IDC_WALLPAPER_LIST, OnDblClkWallpaperList)
    ON_BN_CLICKED(IDC_MOVE_UP, OnMoveUp)
    ON_BN_CLICKED(IDC_MOVE_DOWN, OnMoveDown)
    ON_BN_CLICKED(IDC_SELECT_ALL, OnSelectAll)
END_MESSAGE_MAP()

namespace {

// The text of entry nIndex of a list box (LB_GETTEXTLEN, LB_GETTEXT) or a combo box
// (CB_GETLBTEXTLEN, CB_GETLBTEXT), read into a string as long as the entry says it is.
CString GetEntryText(CWnd* pBox, UINT nLengthMsg, UINT nTextMsg, int nIndex) {
    CString strText;
    int nLength = static_cast<int>(pBox->SendMessage(nLengthMsg, nIndex));
    if (nLength < 0) return strText;
    pBox->SendMessage(nTextMsg, nIndex, reinterpret_cast<LPARAM>(strText.GetBuffer(nLength)));
    strText.ReleaseBuffer();
    return strText;
}

// The current drive and directory, as C:\WALLPAPER (C:\ at a root), however long it is;
// empty when it cannot be read.
CString CurrentDirectory() {
    CString strDir;
    if (char* pszDir = _getcwd(nullptr, 0)) {
        strDir = pszDir;
        std::free(pszDir);
    }
    return strDir;
}

}  // namespace

CEditListDlg::CEditListDlg(CWnd* pParent) : CDialog(IDD_EDIT_LIST, pParent) {}

CEditListDlg::~CEditListDlg() = default;

void CEditListDlg::DoDataExchange(CDataExchange*) {}

BOOL CEditListDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    CWnd* pWallpapers = GetDlgItem(IDC_WALLPAPER_LIST);
    pWallpapers->SendMessage(LB_RESETCONTENT);
    for (POSITION pos = m_list.GetHeadPosition(); pos != nullptr;) {
        CString strName = MakeDisplayName(m_list.GetNext(pos));
        pWallpapers->SendMessage(LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(static_cast<LPCSTR>(strName)));
    }
    RefreshBrowser();
    return TRUE;
}

char CEditListDlg::BrowseDriveLetter() const {
    return static_cast<char>(std::tolower(static_cast<unsigned char>(m_list.m_chDrive)));
}

CString CEditListDlg::MakeDisplayName(const CString& strPath) {
    char szName[_MAX_FNAME];
    char szExt[_MAX_EXT];
    _splitpath(strPath, nullptr, nullptr, szName, szExt);
    return CString(szName) + szExt;
}

void CEditListDlg::TakeCurrentPlace() {
    CString strCurrent = CurrentDirectory();
    if (strCurrent.GetLength() < 3) return;
    m_list.m_strDir = strCurrent.Mid(2);
    // The stored letter keeps its case while it names the current drive: a drive picked
    // in the drive box stays lower case, and new paths are built with the letter as stored.
    if (std::tolower(static_cast<unsigned char>(strCurrent[0])) != BrowseDriveLetter()) {
        m_list.m_chDrive = static_cast<signed char>(strCurrent[0]);
    }
}

void CEditListDlg::RefreshBrowser() {
    // The directory is looked for on the browse drive only, never on the drive that
    // stays current when the browse drive is missing.
    if (_chdrive(BrowseDriveLetter() - 0x60) == 0) _chdir(m_list.m_strDir);
    // A missing drive or directory leaves another place current. The lists below show
    // that place, so it becomes the browse place: files added from them are then found
    // where their paths say.
    TakeCurrentPlace();

    char szFiles[] = "*.bmp";
    DlgDirList(m_hWnd, szFiles, IDC_FILE_LIST, 0, DDL_READONLY);
    char szDirs[] = "*.*";
    DlgDirList(m_hWnd, szDirs, IDC_DIR_LIST, 0, DDL_EXCLUSIVE | DDL_DIRECTORY);
    // The drives alone: Windows lists nothing else when they are the only kind asked for.
    char szDrives[] = "*.*";
    DlgDirListComboBox(m_hWnd, szDrives, IDC_DRIVE_COMBO, 0, DDL_DRIVES);

    // Each drive shows as [-c-]: the letter is the third character.
    CWnd* pDrives = GetDlgItem(IDC_DRIVE_COMBO);
    int nCount = static_cast<int>(pDrives->SendMessage(CB_GETCOUNT));
    for (int i = 0; i < nCount; ++i) {
        if (GetEntryText(pDrives, CB_GETLBTEXTLEN, CB_GETLBTEXT, i)[2] == BrowseDriveLetter()) {
            pDrives->SendMessage(CB_SETCURSEL, i);
            break;
        }
    }
}

void CEditListDlg::OnSelChangeDrive() {
    CWnd* pDrives = GetDlgItem(IDC_DRIVE_COMBO);
    int nSel = static_cast<int>(pDrives->SendMessage(CB_GETCURSEL));
    if (nSel < 0) return;
    // The directory stays: the refresh tries the same one on the new drive.
    m_list.m_chDrive = static_cast<signed char>(GetEntryText(pDrives, CB_GETLBTEXTLEN, CB_GETLBTEXT, nSel)[2]);
    RefreshBrowser();
}

void CEditListDlg::OnDblClkDirList() {
    CWnd* pDirs = GetDlgItem(IDC_DIR_LIST);
    int nSel = static_cast<int>(pDirs->SendMessage(LB_GETCURSEL));
    if (nSel < 0) return;
    // "[SPRING]" or "[..]": the name between the brackets, relative to the current directory.
    CString strEntry = GetEntryText(pDirs, LB_GETTEXTLEN, LB_GETTEXT, nSel);
    _chdir(strEntry.Mid(1, strEntry.GetLength() - 2));
    TakeCurrentPlace();
    RefreshBrowser();
}

void CEditListDlg::AddSelectedFiles() {
    CWnd* pFiles = GetDlgItem(IDC_FILE_LIST);
    int nSelected = static_cast<int>(pFiles->SendMessage(LB_GETSELCOUNT));
    if (nSelected < 1) {
        MessageBeep(MB_ICONASTERISK);
        return;
    }
    // In ascending order, which is the file list's sorted order.
    std::vector<int> indexes(static_cast<std::size_t>(nSelected));
    pFiles->SendMessage(LB_GETSELITEMS, static_cast<WPARAM>(nSelected), reinterpret_cast<LPARAM>(indexes.data()));

    CWnd* pWallpapers = GetDlgItem(IDC_WALLPAPER_LIST);
    for (int nIndex : indexes) {
        CString strName = GetEntryText(pFiles, LB_GETTEXTLEN, LB_GETTEXT, nIndex);
        LRESULT nAdded = pWallpapers->SendMessage(LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(static_cast<LPCSTR>(strName)));
        if (nAdded == LB_ERR || nAdded == LB_ERRSPACE) {
            // The file stays out of the list too, so that the box and the list keep in step.
            MessageBox("これ以上追加できません"_sj, "エラー"_sj, MB_OK);
            continue;
        }
        CString strPath = CString(static_cast<char>(m_list.m_chDrive)) + ":" + m_list.m_strDir;
        if (m_list.m_strDir != "\\") strPath += '\\';
        m_list.AddTail(strPath + strName);
    }
}

void CEditListDlg::OnDelete() {
    CWnd* pWallpapers = GetDlgItem(IDC_WALLPAPER_LIST);
    int nSel = static_cast<int>(pWallpapers->SendMessage(LB_GETCURSEL));
    if (nSel < 0) {
        MessageBeep(MB_ICONASTERISK);
        return;
    }
    pWallpapers->SendMessage(LB_DELETESTRING, static_cast<WPARAM>(nSel));
    m_list.RemoveAt(m_list.FindIndex(nSel));
    // The entry that moved into the deleted one's place, else the new last one; -1, no
    // selection, once the list is empty.
    int nCount = static_cast<int>(pWallpapers->SendMessage(LB_GETCOUNT));
    pWallpapers->SendMessage(LB_SETCURSEL, static_cast<WPARAM>(nSel < nCount ? nSel : nCount - 1));
}

void CEditListDlg::OnDblClkWallpaperList() {
    int nSel = static_cast<int>(GetDlgItem(IDC_WALLPAPER_LIST)->SendMessage(LB_GETCURSEL));
    if (nSel < 0) {
        MessageBeep(MB_ICONASTERISK);
        return;
    }
    // The copy's index only: the document's changes with it only on OK. TileWallPaper
    // is left as the last change wrote it.
    m_list.m_nIndex = static_cast<std::int16_t>(nSel);
    m_list.ApplyNext();
}

void CEditListDlg::OnMoveUp() {
    CWnd* pWallpapers = GetDlgItem(IDC_WALLPAPER_LIST);
    int nSel = static_cast<int>(pWallpapers->SendMessage(LB_GETCURSEL));
    if (nSel < 1) return;
    MoveWallpaper(pWallpapers, nSel, -1);
}

void CEditListDlg::OnMoveDown() {
    CWnd* pWallpapers = GetDlgItem(IDC_WALLPAPER_LIST);
    int nCount = static_cast<int>(pWallpapers->SendMessage(LB_GETCOUNT));
    int nSel = static_cast<int>(pWallpapers->SendMessage(LB_GETCURSEL));
    if (nSel < 0 || nSel == nCount - 1) return;
    MoveWallpaper(pWallpapers, nSel, 1);
}

void CEditListDlg::MoveWallpaper(CWnd* pWallpapers, int nSel, int nStep) {
    CString strText = GetEntryText(pWallpapers, LB_GETTEXTLEN, LB_GETTEXT, nSel);
    pWallpapers->SendMessage(LB_DELETESTRING, static_cast<WPARAM>(nSel));
    pWallpapers->SendMessage(LB_INSERTSTRING, static_cast<WPARAM>(nSel + nStep), reinterpret_cast<LPARAM>(static_cast<LPCSTR>(strText)));
    pWallpapers->SendMessage(LB_SETCURSEL, static_cast<WPARAM>(nSel + nStep));

    // The path goes back next to the neighbour it swaps with: before the one above, after
    // the one below.
    POSITION pos = m_list.FindIndex(nSel);
    POSITION posNeighbour = pos;
    if (nStep < 0) {
        m_list.GetPrev(posNeighbour);
    } else {
        m_list.GetNext(posNeighbour);
    }
    CString strPath = m_list.GetAt(pos);
    m_list.RemoveAt(pos);
    if (nStep < 0) {
        m_list.InsertBefore(posNeighbour, strPath);
    } else {
        m_list.InsertAfter(posNeighbour, strPath);
    }
}

void CEditListDlg::OnSelectAll() {
    CWnd* pFiles = GetDlgItem(IDC_FILE_LIST);
    int nCount = static_cast<int>(pFiles->SendMessage(LB_GETCOUNT));
    if (nCount < 1) {
        MessageBeep(MB_ICONASTERISK);
        return;
    }
    pFiles->SendMessage(LB_SELITEMRANGE, TRUE, MAKELPARAM(0, static_cast<WORD>(nCount - 1)));
}
