#include "ui/display_dlg.h"

#include "platform/win/user/controls/control_messages.h"
#include "res/resource.h"
#include "ui/period_text.h"

BEGIN_MESSAGE_MAP(CDisplayDlg, CDialog)
    ON_BN_CLICKED(IDC_AUTO_ON, OnAutoOn)
    ON_BN_CLICKED(IDC_AUTO_OFF, OnAutoOff)
    ON_BN_CLICKED(IDC_PLACE_CENTER, OnPlaceCenter)
    ON_BN_CLICKED(IDC_ORDER_SEQUENTIAL, OnOrderSequential)
    ON_BN_CLICKED(IDC_ORDER_RANDOM, OnOrderRandom)
    ON_BN_CLICKED(IDC_PLACE_TILE, OnPlaceTile)
    ON_EN_CHANGE(IDC_PERIOD, OnChangePeriod)
END_MESSAGE_MAP()

CDisplayDlg::CDisplayDlg(CWnd* pParentWnd) : CDialog(IDD_DISPLAY, pParentWnd) {}

CDisplayDlg::~CDisplayDlg() = default;

void CDisplayDlg::SetSettings(const DisplaySettings& settings) { static_cast<DisplaySettings&>(*this) = settings; }

void CDisplayDlg::GetSettings(DisplaySettings& settings) const { settings = *this; }

void CDisplayDlg::EnableAuto(BOOL bEnable) {
    m_bAuto = static_cast<std::int16_t>(bEnable);
    GetDlgItem(IDC_PERIOD)->EnableWindow(bEnable);
    GetDlgItem(IDC_PERIOD_LABEL)->EnableWindow(bEnable);
}

BOOL CDisplayDlg::OnInitDialog() {
    CDialog::OnInitDialog();

    // Any nonzero value checks the nonzero button of its pair; the value itself stays
    // until a button of the pair is clicked.
    GetDlgItem(m_bAuto != 0 ? IDC_AUTO_ON : IDC_AUTO_OFF)->SendMessage(BM_SETCHECK, 1);
    EnableAuto(m_bAuto);
    GetDlgItem(m_bCenter != 0 ? IDC_PLACE_CENTER : IDC_PLACE_TILE)->SendMessage(BM_SETCHECK, 1);
    GetDlgItem(m_bRandom != 0 ? IDC_ORDER_RANDOM : IDC_ORDER_SEQUENTIAL)->SendMessage(BM_SETCHECK, 1);

    // The new text raises EN_CHANGE, and OnChangePeriod reads the same value back.
    char szPeriod[256];
    wsprintf(szPeriod, "%d", m_nPeriod);
    GetDlgItem(IDC_PERIOD)->SetWindowText(szPeriod);
    return TRUE;
}

void CDisplayDlg::DoDataExchange(CDataExchange*) {}

void CDisplayDlg::OnOK() {
    if (m_nPeriod < 1) {
        MessageBox("張り替え間隔の指定が無効です．"_sj, "エラー"_sj, MB_OK);
        return;
    }
    CDialog::OnOK();
}

void CDisplayDlg::OnCancel() { CDialog::OnCancel(); }

// A click on the button already checked comes here too and stores exactly 1 or 0.
void CDisplayDlg::OnAutoOn() { EnableAuto(1); }
void CDisplayDlg::OnAutoOff() { EnableAuto(0); }
void CDisplayDlg::OnPlaceCenter() { m_bCenter = 1; }
void CDisplayDlg::OnOrderSequential() { m_bRandom = 0; }
void CDisplayDlg::OnOrderRandom() { m_bRandom = 1; }
void CDisplayDlg::OnPlaceTile() { m_bCenter = 0; }

void CDisplayDlg::OnChangePeriod() {
    CString strPeriod;
    GetDlgItem(IDC_PERIOD)->GetWindowText(strPeriod);
    m_nPeriod = PeriodFromText(strPeriod);
}
