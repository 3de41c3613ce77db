#include "ui/velmora_view.h"

#include "res/resource.h"

IMPLEMENT_DYNCREATE(CVelmoraView, CFormView)

BEGIN_MESSAGE_MAP(CVelmoraView, CFormView)
    ON_BN_CLICKED(IDC_NEXT, OnNext)
    ON_WM_TIMER()
    ON_WM_CREATE()
END_MESSAGE_MAP()

CVelmoraView::CVelmoraView() : CFormView(IDD_NEXT_FORM) {}

CVelmoraView::~CVelmoraView() = default;

CVelmoraDoc* CVelmoraView::GetDocument() const { return static_cast<CVelmoraDoc*>(m_pDocument); }

void CVelmoraView::DoDataExchange(CDataExchange*) {}

void CVelmoraView::OnNext() { GetDocument()->ChangeNow(); }

void CVelmoraView::OnTimer(UINT nIDEvent) {
    // Whatever its id, every timer message is one tick.
    GetDocument()->OnTick();
    CFormView::OnTimer(nIDEvent);
}

int CVelmoraView::OnCreate(LPCREATESTRUCT lpCreateStruct) {
    if (CFormView::OnCreate(lpCreateStruct) == -1) return -1;
    // Without the timer the program goes on, and only NEXT changes the wallpaper.
    if (SetTimer(1, 1000, nullptr) == 0) {
        MessageBox("タイマを取得できませんでした"_sj, "エラー"_sj, MB_OK);
    }
    return 0;
}
