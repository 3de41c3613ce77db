// The wallpaper list editor: a working copy of the list, shown on the left, that the user
// fills from the bitmap files of the drives and directories browsed on the right, then
// deletes from, reorders and previews. The caller copies the list in and, after OK, out.
#pragma once

#include "core/wallpaper_list.h"
#include "platform/afx/afxwin.h"

class CEditListDlg : public CDialog {
public:
    explicit CEditListDlg(CWnd* pParent);
    ~CEditListDlg() override;

    // The working copy: its paths match the wallpaper list box entry for entry, and its
    // browse drive and directory are the place the file and directory lists show.
    CWallpaperList m_list;

protected:
    // No control is bound to a member: the handlers drive the controls themselves.
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;

    afx_msg void OnSelChangeDrive();
    afx_msg void OnDblClkDirList();
    afx_msg void AddSelectedFiles();
    afx_msg void OnDelete();
    afx_msg void OnDblClkWallpaperList();
    afx_msg void OnMoveUp();
    afx_msg void OnMoveDown();
    afx_msg void OnSelectAll();

    DECLARE_MESSAGE_MAP()

private:
    // Enters the browse place and lists its bitmap files, its directories and the drives.
    void RefreshBrowser();
    // Stores the drive and directory that are current as the browse place.
    void TakeCurrentPlace();
    // Moves wallpaper entry nSel, which has a neighbour that way, one place up (nStep -1) or
    // down (nStep 1), in the box and in the working copy alike.
    void MoveWallpaper(CWnd* pWallpapers, int nSel, int nStep);
    // The browse drive letter in lower case, as the drive box shows it.
    char BrowseDriveLetter() const;
    // What the wallpaper list box shows for a path: its last component.
    static CString MakeDisplayName(const CString& strPath);
};
