#include "core/wallpaper_list.h"

CWallpaperList::CWallpaperList() : CStringList(10), m_chDrive('C'), m_nIndex(0) {
    char dir[256];
    if (_getcwd(dir, sizeof dir) != nullptr && dir[0] != '\0' && dir[1] == ':') {
        m_strDir = dir + 2;
        m_chDrive = static_cast<signed char>(dir[0]);
    } else {
        // Without a current directory the editor starts browsing at the root of C.
        m_strDir = "\\";
    }
}

CWallpaperList::~CWallpaperList() = default;

CWallpaperList& CWallpaperList::operator=(const CWallpaperList& source) {
    RemoveAll();
    for (POSITION pos = source.GetHeadPosition(); pos != nullptr;) {
        AddTail(source.GetNext(pos));
    }
    m_strDir = source.m_strDir;
    m_chDrive = source.m_chDrive;
    m_nIndex = source.m_nIndex;
    return *this;
}

void CWallpaperList::ApplyNext() {
    int count = GetCount();
    if (count == 0) return;
    // Only a damaged list file brings a negative index; it starts again at 0 like one
    // past the end rather than walking off the list.
    if (m_nIndex > count - 1 || m_nIndex < 0) m_nIndex = 0;
    CString path = GetAt(FindIndex(m_nIndex));
    m_nIndex = static_cast<std::int16_t>(m_nIndex + 1);
    // The last argument 0 keeps the wallpaper out of WIN.INI; a bad bitmap fails silently.
    SystemParametersInfo(SPI_SETDESKWALLPAPER, 0, const_cast<char*>(static_cast<LPCSTR>(path)), 0);
}

void CWallpaperList::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << static_cast<WORD>(GetCount());
        for (POSITION pos = GetHeadPosition(); pos != nullptr;) {
            ar << GetNext(pos);
        }
        ar << m_strDir;
        ar << static_cast<WORD>(static_cast<std::int16_t>(m_chDrive));
        ar << static_cast<WORD>(m_nIndex);
        return;
    }
    RemoveAll();
    WORD count = 0;
    ar >> count;
    for (WORD i = 0; i < count; ++i) {
        CString path;
        ar >> path;
        AddTail(static_cast<LPCSTR>(path));  // a zero byte inside a stored path ends it
    }
    ar >> m_strDir;
    WORD drive = 0;
    ar >> drive;
    m_chDrive = static_cast<signed char>(LOBYTE(drive));
    WORD index = 0;
    ar >> index;
    m_nIndex = static_cast<std::int16_t>(index);
}
