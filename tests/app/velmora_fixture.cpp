#include "tests/app/velmora_fixture.h"

#include "platform/afx/afxwin.h"
#include "platform/win/kernel/profile.h"
#include "platform/win/user/qt_windows.h"
#include "res/resource.h"
#include "res/velmora_resources.h"
#include "tests/support/bitmap_files.h"

#include <QWidget>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace test {
namespace {

// A length before the text: one byte, or 0xFF and two bytes from 255 bytes on.
std::string counted(const std::string& text) {
    if (text.size() < 255) return static_cast<char>(text.size()) + text;
    return "\xFF" + test::le16(static_cast<std::uint32_t>(text.size())) + text;
}

}  // namespace

std::string listFile(const std::vector<std::string>& paths, const std::string& dir, char drive, int index) {
    std::string out = test::le16(static_cast<std::uint32_t>(paths.size()));
    for (const std::string& path : paths) out += counted(path);
    return out + counted(dir) + test::le16(static_cast<unsigned char>(drive)) +
           test::le16(static_cast<std::uint16_t>(index));
}

void VelmoraTest::SetUp() {
    ProgramHarness::SetUp();
    useResources(&VelmoraResources());
    ResetRandomSource();
}

std::string VelmoraTest::windowsPath(const std::string& name) const {
    return temp().config() + "/velmora/" + name;
}

std::string VelmoraTest::profilePath() const {
    return windowsPath(static_cast<LPCSTR>(AfxGetModuleTitle()) + std::string(".INI"));
}

void VelmoraTest::writeProfile(const std::string& bytes) const { writeFile(profilePath(), bytes); }

void VelmoraTest::writeFile(const std::string& hostPath, const std::string& bytes) {
    std::filesystem::create_directories(std::filesystem::path(hostPath).parent_path());
    std::ofstream out(hostPath, std::ios::binary);
    out << bytes;
    EXPECT_TRUE(out.good()) << "cannot write " << hostPath;
}

std::string VelmoraTest::readFile(const std::string& hostPath) {
    std::ifstream in(hostPath, std::ios::binary);
    if (!in) return "<missing>";
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string VelmoraTest::winIniPath() const { return windowsPath("WIN.INI"); }

std::string VelmoraTest::homePath(const std::string& name) const { return temp().home() + "/" + name; }

std::string VelmoraTest::tileWallPaper() const {
    char value[64];
    GetProfileString("Desktop", "TileWallPaper", "<missing>", value, sizeof value);
    return value;
}

void VelmoraTest::startVelmora(const std::string& cmdLine, int nCmdShow) { start<CVelmoraApp>(cmdLine, nCmdShow); }

CVelmoraDoc& VelmoraTest::document() const {
    auto* frame = dynamic_cast<CFrameWnd*>(app()->m_pMainWnd);
    EXPECT_NE(frame, nullptr) << "no main window";
    auto* doc = frame != nullptr ? dynamic_cast<CVelmoraDoc*>(frame->GetActiveDocument()) : nullptr;
    EXPECT_NE(doc, nullptr) << "no document";
    return *doc;
}

HWND VelmoraTest::view() const {
    auto* frame = dynamic_cast<CFrameWnd*>(app()->m_pMainWnd);
    CView* pView = frame != nullptr ? frame->GetActiveView() : nullptr;
    return pView != nullptr ? pView->m_hWnd : nullptr;
}

HWND VelmoraTest::nextButton() const { return GetDlgItem(view(), IDC_NEXT); }

void VelmoraTest::restoreFromIcon() const {
    QWidget* frame = user::widgetOf(mainWindow())->window();
    frame->setWindowState(Qt::WindowNoState);
    user::pumpMessages();
}

void VelmoraTest::pressNext() const {
    if (IsIconic(mainWindow())) restoreFromIcon();
    test::click(nextButton());
}

std::string VelmoraTest::bitmapPath(int i) { return "C:\\WALL\\B" + std::to_string(i) + ".BMP"; }

std::string VelmoraTest::bitmap(int i) const {
    writeFile(homePath("WALL/B" + std::to_string(i) + ".BMP"), test::numberedBitmap(i));
    return bitmapPath(i);
}

std::vector<std::string> VelmoraTest::bitmaps(int n) const {
    std::vector<std::string> paths;
    for (int i = 0; i < n; ++i) paths.push_back(bitmap(i));
    return paths;
}

std::string VelmoraTest::writeList(const std::string& name, const std::vector<std::string>& paths, int index) const {
    writeFile(homePath("LISTS/" + name), listFile(paths, "\\", 'C', index));
    return "C:\\LISTS\\" + name;
}

std::vector<int> VelmoraTest::applied() const { return desktop->appliedNumbers(); }

std::vector<int> VelmoraTest::secondsWithAChange(int seconds) {
    std::vector<int> changed;
    for (int second = 1; second <= seconds; ++second) {
        std::size_t before = desktop->calls.size();
        advance(1);
        if (desktop->calls.size() != before) changed.push_back(second);
    }
    return changed;
}

}  // namespace test
