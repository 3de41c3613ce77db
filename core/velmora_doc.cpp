#include "core/velmora_doc.h"

#include "core/random_source.h"

IMPLEMENT_DYNCREATE(CVelmoraDoc, CDocument)

BEGIN_MESSAGE_MAP(CVelmoraDoc, CDocument)
END_MESSAGE_MAP()

CVelmoraDoc::CVelmoraDoc() : m_nCountdown(m_nPeriod) {}

CVelmoraDoc::~CVelmoraDoc() = default;

void CVelmoraDoc::Serialize(CArchive& ar) { m_wallpapers.Serialize(ar); }

BOOL CVelmoraDoc::OnNewDocument() {
    if (!CDocument::OnNewDocument()) return FALSE;
    m_wallpapers.RemoveAll();
    ResetCountdown();
    return TRUE;
}

void CVelmoraDoc::ResetCountdown() { m_nCountdown = m_nPeriod; }

void CVelmoraDoc::OnTick() {
    DrawRandom();  // every tick draws, whatever the settings
    if (m_bAuto == 0) return;
    std::int16_t old = m_nCountdown;
    m_nCountdown = static_cast<std::int16_t>(old - 1);
    if (old <= 0) ChangeNow();
}

void CVelmoraDoc::ChangeNow() {
    int r = DrawRandom();
    int n = m_wallpapers.GetCount();
    ResetCountdown();
    ::WriteProfileString("Desktop", "TileWallPaper", m_bCenter != 0 ? "0" : "1");
    if (m_bRandom != 0 && n > 0) m_wallpapers.m_nIndex = static_cast<std::int16_t>(r % n);
    m_wallpapers.ApplyNext();
}
