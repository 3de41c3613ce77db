// The display options as a person uses them: opened from the 壁紙 menu, worked with the
// radio buttons and the interval box, ended by OK, Enter, 取消, Escape or Close; then the
// document's settings, VELMORA.INI and the countdown as each way of ending leaves them.
#include "app/velmora_app.h"
#include "core/velmora_doc.h"
#include "res/resource.h"
#include "res/velmora_resources.h"
#include "tests/app/velmora_fixture.h"
#include "tests/support/harness.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace {

using test::DialogView;
using test::MessageBoxView;

// Velmora as installed: whatever the test program is called, its profile is VELMORA.INI.
class CInstalledVelmora : public CVelmoraApp {
public:
    CInstalledVelmora() { m_pszProfileName = "VELMORA.INI"; }
};

// The document's four settings, in their order.
struct Settings {
    int center;
    int random;
    int autoChange;
    int period;
    bool operator==(const Settings&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Settings& s) {
    return os << "{center " << s.center << ", random " << s.random << ", auto " << s.autoChange << ", period "
              << s.period << "}";
}

const Settings kDefaults = {0, 0, 1, 180};

// VELMORA.INI as the four writes leave a profile that had no Action section.
std::string actionKeys(const Settings& s) {
    return "[Action]\r\nAuto=" + std::to_string(s.autoChange) + "\r\nRandom=" + std::to_string(s.random) +
           "\r\nCenter=" + std::to_string(s.center) + "\r\nPeriod=" + std::to_string(s.period) + "\r\n";
}

const int kRadioButtons[] = {IDC_ORDER_SEQUENTIAL, IDC_ORDER_RANDOM, IDC_PLACE_CENTER,
                             IDC_PLACE_TILE,       IDC_AUTO_ON,      IDC_AUTO_OFF};

// The radio buttons that are checked, in template order.
std::vector<int> checkedButtons(const DialogView& d) {
    std::vector<int> checked;
    for (int id : kRadioButtons) {
        if (SendMessage(d.item(id), BM_GETCHECK, 0, 0) == BST_CHECKED) checked.push_back(id);
    }
    return checked;
}

class DisplayOptionsTest : public test::VelmoraTest {
protected:
    void writeInstalledProfile(const std::string& text) const { writeFile(windowsPath("VELMORA.INI"), text); }
    std::string profile() const { return readFile(windowsPath("VELMORA.INI")); }

    // False when start-up left no main window, and so no document to look at.
    [[nodiscard]] bool startInstalled() {
        start<CInstalledVelmora>();
        return mainWindow() != nullptr;
    }

    Settings settings() const {
        const CVelmoraDoc& d = document();
        return {d.m_bCenter, d.m_bRandom, d.m_bAuto, d.m_nPeriod};
    }

    // 壁紙 > 表示の仕方, with `action` done in the dialog when it opens.
    void openOptions(std::function<void(DialogView&)> action) {
        expectDialog("表示の仕方"_sj, std::move(action));
        EXPECT_TRUE(test::pickMenu(mainWindow(), {"壁紙(&W)"_sj, "表示の仕方(&A)"_sj}));
        reportUnusedExpectations();
    }

    // Clicks OK expecting the interval to be refused: the error box, owned by the dialog,
    // answered with its OK.
    void expectRefusedOk(DialogView& d, const std::string& why) {
        expectMessageBox([&](MessageBoxView& box) {
            EXPECT_EQ(box.text(), "張り替え間隔の指定が無効です．"_sj) << why;
            EXPECT_EQ(box.caption(), "エラー"_sj) << why;
            EXPECT_EQ(box.type(), static_cast<UINT>(MB_OK)) << why;
            EXPECT_EQ(box.owner(), d.hwnd()) << why;
            box.press(IDOK);
        });
        d.click(IDOK);
        reportUnusedExpectations();
        EXPECT_TRUE(IsWindow(d.hwnd())) << why << ": the dialog stays open";
    }
};

// What the dialog shows for the settings the profile gave, and that Cancel leaves them as
// they were, writes them back unchanged and restarts the countdown from them.
struct ShownCase {
    const char* name;
    std::string keys;  // the Action section's keys as the user left them
    Settings read;
    std::vector<int> checked;
    std::string periodText;
    bool intervalEnabled;
    std::string written;  // VELMORA.INI afterwards
};

void PrintTo(const ShownCase& c, std::ostream* os) { *os << c.name; }

class ShownSettingsTest : public DisplayOptionsTest, public ::testing::WithParamInterface<ShownCase> {};

TEST_P(ShownSettingsTest, ShowsTheProfilesSettingsAndCancelWritesThemBackUnchanged) {
    const ShownCase& c = GetParam();
    if (!c.keys.empty()) writeInstalledProfile("[Action]\r\n" + c.keys);
    ASSERT_TRUE(startInstalled());
    ASSERT_EQ(settings(), c.read);
    advance(3);

    openOptions([&](DialogView& d) {
        EXPECT_EQ(GetWindow(d.hwnd(), GW_OWNER), mainWindow());
        RECT rect;
        ASSERT_TRUE(GetWindowRect(d.hwnd(), &rect));
        EXPECT_TRUE(rect.left >= 0 && rect.top >= 0 && rect.right <= GetSystemMetrics(SM_CXSCREEN) &&
                    rect.bottom <= GetSystemMetrics(SM_CYSCREEN))
            << "the dialog is whole on the screen though its owner is an icon";
        EXPECT_EQ(checkedButtons(d), c.checked);
        EXPECT_EQ(d.itemText(IDC_PERIOD), c.periodText);
        EXPECT_EQ(IsWindowEnabled(d.item(IDC_PERIOD)) != FALSE, c.intervalEnabled);
        EXPECT_EQ(IsWindowEnabled(d.item(IDC_PERIOD_LABEL)) != FALSE, c.intervalEnabled);
        d.click(IDCANCEL);
    });

    EXPECT_EQ(settings(), c.read);
    EXPECT_EQ(document().m_nCountdown, c.read.period);
    EXPECT_EQ(profile(), c.written);
    EXPECT_EQ(finish(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Profiles, ShownSettingsTest,
    ::testing::Values(
        ShownCase{"NoProfile", "", kDefaults, {IDC_ORDER_SEQUENTIAL, IDC_PLACE_TILE, IDC_AUTO_ON}, "180", true,
                  actionKeys(kDefaults)},
        ShownCase{"EveryOtherChoice", "Auto=0\r\nRandom=1\r\nCenter=1\r\nPeriod=30\r\n", {1, 1, 0, 30},
                  {IDC_ORDER_RANDOM, IDC_PLACE_CENTER, IDC_AUTO_OFF}, "30", false, actionKeys({1, 1, 0, 30})},
        ShownCase{"NonzeroValuesOtherThanOne", "Auto=5\r\nRandom=-2\r\nCenter=7\r\nPeriod=-7\r\n", {7, -2, 5, -7},
                  {IDC_ORDER_RANDOM, IDC_PLACE_CENTER, IDC_AUTO_ON}, "-7", true, actionKeys({7, -2, 5, -7})},
        // Keys the user never wrote are added after the others; a text that is no number
        // went in as 0 and comes back as 0.
        ShownCase{"TextThatIsNoNumber", "Auto=abc\r\nPeriod=0\r\n", {0, 0, 0, 0},
                  {IDC_ORDER_SEQUENTIAL, IDC_PLACE_TILE, IDC_AUTO_OFF}, "0", false,
                  "[Action]\r\nAuto=0\r\nPeriod=0\r\nRandom=0\r\nCenter=0\r\n"},
        ShownCase{"PeriodPast16Bits", "Period=40000\r\n", {0, 0, 1, -25536},
                  {IDC_ORDER_SEQUENTIAL, IDC_PLACE_TILE, IDC_AUTO_ON}, "-25536", true,
                  "[Action]\r\nPeriod=-25536\r\nAuto=1\r\nRandom=0\r\nCenter=0\r\n"}),
    [](const ::testing::TestParamInfo<ShownCase>& info) { return std::string(info.param.name); });

// Every control changed, then the dialog ended one way or another.
struct EndCase {
    const char* name;
    std::function<void(DialogView&)> end;
    bool applied;
};

void PrintTo(const EndCase& c, std::ostream* os) { *os << c.name; }

class EndingTest : public DisplayOptionsTest, public ::testing::WithParamInterface<EndCase> {};

TEST_P(EndingTest, OnlyAnEndOtherThanCancelAppliesTheChoicesAndEveryEndWritesAndRestarts) {
    const EndCase& c = GetParam();
    ASSERT_TRUE(startInstalled());
    advance(5);
    ASSERT_EQ(document().m_nCountdown, 175);

    openOptions([&](DialogView& d) {
        d.click(IDC_ORDER_RANDOM);
        d.click(IDC_PLACE_CENTER);
        d.typeInto(IDC_PERIOD, "42");
        d.click(IDC_AUTO_OFF);
        EXPECT_EQ(checkedButtons(d), (std::vector<int>{IDC_ORDER_RANDOM, IDC_PLACE_CENTER, IDC_AUTO_OFF}));
        c.end(d);
    });

    Settings expected = c.applied ? Settings{1, 1, 0, 42} : kDefaults;
    EXPECT_EQ(settings(), expected);
    EXPECT_EQ(profile(), actionKeys(expected));
    EXPECT_EQ(document().m_nCountdown, expected.period);
    EXPECT_EQ(finish(), 0);
}

// Tab from "しない" passes the disabled interval box and its label to "OK", then "取消".
void tabTo(DialogView& d, int id, int tabs) {
    for (int i = 0; i < tabs; ++i) d.pressKey(VK_TAB);
    ASSERT_EQ(GetFocus(), d.item(id));
}

INSTANTIATE_TEST_SUITE_P(
    Ends, EndingTest,
    ::testing::Values(EndCase{"OkButton", [](DialogView& d) { d.click(IDOK); }, true},
                      EndCase{"Enter", [](DialogView& d) { d.pressKey(VK_RETURN); }, true},
                      EndCase{"EnterOnOk",
                              [](DialogView& d) {
                                  tabTo(d, IDOK, 1);
                                  d.pressKey(VK_RETURN);
                              },
                              true},
                      EndCase{"CancelButton", [](DialogView& d) { d.click(IDCANCEL); }, false},
                      EndCase{"EnterOnCancel",
                              [](DialogView& d) {
                                  tabTo(d, IDCANCEL, 2);
                                  d.pressKey(VK_RETURN);
                              },
                              false},
                      EndCase{"Escape", [](DialogView& d) { d.pressKey(VK_ESCAPE); }, false},
                      EndCase{"Close", [](DialogView& d) { SendMessage(d.hwnd(), WM_SYSCOMMAND, SC_CLOSE, 0); },
                              false}),
    [](const ::testing::TestParamInfo<EndCase>& info) { return std::string(info.param.name); });

TEST_F(DisplayOptionsTest, EachButtonStoresItsChoiceAndClearsOnlyItsPartner) {
    ASSERT_TRUE(startInstalled());
    openOptions([](DialogView& d) {
        d.click(IDC_PLACE_CENTER);
        EXPECT_EQ(checkedButtons(d), (std::vector<int>{IDC_ORDER_SEQUENTIAL, IDC_PLACE_CENTER, IDC_AUTO_ON}));
        d.click(IDC_ORDER_RANDOM);
        EXPECT_EQ(checkedButtons(d), (std::vector<int>{IDC_ORDER_RANDOM, IDC_PLACE_CENTER, IDC_AUTO_ON}));
        d.click(IDC_AUTO_OFF);
        EXPECT_EQ(checkedButtons(d), (std::vector<int>{IDC_ORDER_RANDOM, IDC_PLACE_CENTER, IDC_AUTO_OFF}));
        d.click(IDOK);
    });
    EXPECT_EQ(settings(), (Settings{1, 1, 0, 180}));
    openOptions([](DialogView& d) {
        d.click(IDC_PLACE_TILE);
        d.click(IDC_ORDER_SEQUENTIAL);
        d.click(IDC_AUTO_ON);
        EXPECT_EQ(checkedButtons(d), (std::vector<int>{IDC_ORDER_SEQUENTIAL, IDC_PLACE_TILE, IDC_AUTO_ON}));
        d.click(IDOK);
    });
    EXPECT_EQ(settings(), kDefaults);
    EXPECT_EQ(profile(), actionKeys(kDefaults));
    EXPECT_EQ(finish(), 0);
}

TEST_F(DisplayOptionsTest, IntervalsBelowOneAreRefusedAndTheDialogKeepsItsState) {
    ASSERT_TRUE(startInstalled());
    openOptions([&](DialogView& d) {
        d.click(IDC_ORDER_RANDOM);
        struct Refused {
            const char* typed;  // UTF-8, as typed
            std::string shown;  // code page 932, as the box holds it
        };
        const Refused refused[] = {{"0", "0"},     {"-5", "-5"},   {"abc", "abc"},     {"40000", "40000"},
                                   {"- 5", "- 5"}, {"--5", "--5"}, {"１２", "１２"_sj}};
        for (const Refused& r : refused) {
            d.typeInto(IDC_PERIOD, r.typed);
            expectRefusedOk(d, r.typed);
            EXPECT_EQ(d.itemText(IDC_PERIOD), r.shown);
            EXPECT_EQ(checkedButtons(d), (std::vector<int>{IDC_ORDER_RANDOM, IDC_PLACE_TILE, IDC_AUTO_ON}));
        }
        // An empty box: everything selected and deleted.
        d.typeInto(IDC_PERIOD, "");
        d.pressKey(VK_DELETE);
        ASSERT_EQ(d.itemText(IDC_PERIOD), "");
        expectRefusedOk(d, "empty");
        d.click(IDCANCEL);
    });
    EXPECT_EQ(settings(), kDefaults);
    EXPECT_EQ(profile(), actionKeys(kDefaults));
    EXPECT_EQ(finish(), 0);
}

TEST_F(DisplayOptionsTest, EnterWithARefusedIntervalShowsTheErrorToo) {
    ASSERT_TRUE(startInstalled());
    openOptions([&](DialogView& d) {
        d.typeInto(IDC_PERIOD, "0");
        expectMessageBox([](MessageBoxView& box) {
            EXPECT_EQ(box.text(), "張り替え間隔の指定が無効です．"_sj);
            box.press(IDOK);
        });
        d.pressKey(VK_RETURN);
        reportUnusedExpectations();
        EXPECT_TRUE(IsWindow(d.hwnd()));
        d.typeInto(IDC_PERIOD, "9");
        d.pressKey(VK_RETURN);
    });
    EXPECT_EQ(settings(), (Settings{0, 0, 1, 9}));
    EXPECT_EQ(finish(), 0);
}

TEST_F(DisplayOptionsTest, IntervalTextsAreReadAsTheirLeadingNumber) {
    struct Accepted {
        const char* text;
        int period;
    };
    const Accepted accepted[] = {{"  60", 60}, {"+60", 60}, {"60秒", 60}, {"65596", 60},
                                 {"32767", 32767}, {"1", 1}, {"007", 7}};
    ASSERT_TRUE(startInstalled());
    for (const Accepted& a : accepted) {
        openOptions([&](DialogView& d) {
            d.typeInto(IDC_PERIOD, a.text);
            d.click(IDOK);
        });
        Settings expected = {0, 0, 1, a.period};
        EXPECT_EQ(settings(), expected) << a.text;
        EXPECT_EQ(profile(), actionKeys(expected)) << a.text;
        EXPECT_EQ(document().m_nCountdown, a.period) << a.text;
    }
    EXPECT_EQ(finish(), 0);
}

TEST_F(DisplayOptionsTest, TypingAsSoonAsTheDialogOpensReplacesTheShownInterval) {
    ASSERT_TRUE(startInstalled());
    openOptions([](DialogView& d) {
        ASSERT_EQ(GetFocus(), d.item(IDC_PERIOD));
        d.typeInto(IDC_PERIOD, "60", false);
        EXPECT_EQ(d.itemText(IDC_PERIOD), "60");
        d.pressKey(VK_RETURN);
    });
    EXPECT_EQ(settings(), (Settings{0, 0, 1, 60}));
    EXPECT_EQ(finish(), 0);
}

TEST_F(DisplayOptionsTest, ChoosingNoAutomaticChangeDisablesTheIntervalAndItsLabelAndKeepsTheText) {
    ASSERT_TRUE(startInstalled());
    openOptions([&](DialogView& d) {
        d.typeInto(IDC_PERIOD, "75");
        d.click(IDC_AUTO_OFF);
        EXPECT_FALSE(IsWindowEnabled(d.item(IDC_PERIOD)));
        EXPECT_FALSE(IsWindowEnabled(d.item(IDC_PERIOD_LABEL)));
        EXPECT_EQ(d.itemText(IDC_PERIOD), "75");
        d.click(IDC_AUTO_ON);
        EXPECT_TRUE(IsWindowEnabled(d.item(IDC_PERIOD)));
        EXPECT_TRUE(IsWindowEnabled(d.item(IDC_PERIOD_LABEL)));
        EXPECT_EQ(d.itemText(IDC_PERIOD), "75");
        d.click(IDC_AUTO_OFF);
        d.click(IDOK);
    });
    EXPECT_EQ(settings(), (Settings{0, 0, 0, 75}));
    EXPECT_EQ(profile(), actionKeys({0, 0, 0, 75}));
    EXPECT_EQ(finish(), 0);
}

TEST_F(DisplayOptionsTest, WithoutAutomaticChangeARefusedIntervalMustStillBeCorrected) {
    ASSERT_TRUE(startInstalled());
    openOptions([&](DialogView& d) {
        d.typeInto(IDC_PERIOD, "0");
        d.click(IDC_AUTO_OFF);
        expectRefusedOk(d, "0 with しない");
        EXPECT_EQ(checkedButtons(d), (std::vector<int>{IDC_ORDER_SEQUENTIAL, IDC_PLACE_TILE, IDC_AUTO_OFF}));
        EXPECT_FALSE(IsWindowEnabled(d.item(IDC_PERIOD)));
        d.click(IDC_AUTO_ON);
        d.typeInto(IDC_PERIOD, "30");
        d.click(IDOK);
    });
    EXPECT_EQ(settings(), (Settings{0, 0, 1, 30}));
    EXPECT_EQ(finish(), 0);
}

TEST_F(DisplayOptionsTest, ProfileValuesGoBackUnchangedUntilAButtonOfTheirPairIsClicked) {
    writeInstalledProfile("[Action]\r\nAuto=5\r\nRandom=3\r\nCenter=-1\r\n");
    ASSERT_TRUE(startInstalled());
    openOptions([](DialogView& d) { d.click(IDOK); });
    EXPECT_EQ(settings(), (Settings{-1, 3, 5, 180}));
    EXPECT_EQ(profile(), "[Action]\r\nAuto=5\r\nRandom=3\r\nCenter=-1\r\nPeriod=180\r\n");

    // A click on the button already checked stores exactly 1.
    openOptions([](DialogView& d) {
        d.click(IDC_AUTO_ON);
        d.click(IDC_ORDER_RANDOM);
        d.click(IDC_PLACE_CENTER);
        d.click(IDOK);
    });
    EXPECT_EQ(settings(), (Settings{1, 1, 1, 180}));
    EXPECT_EQ(profile(), "[Action]\r\nAuto=1\r\nRandom=1\r\nCenter=1\r\nPeriod=180\r\n");
    EXPECT_EQ(finish(), 0);
}

TEST_F(DisplayOptionsTest, APeriodFromTheProfileBelowOneMustBeCorrectedBeforeOk) {
    writeInstalledProfile("[Action]\r\nPeriod=-3\r\n");
    ASSERT_TRUE(startInstalled());
    openOptions([&](DialogView& d) {
        EXPECT_EQ(d.itemText(IDC_PERIOD), "-3");
        expectRefusedOk(d, "-3 from the profile");
        d.typeInto(IDC_PERIOD, "15");
        d.click(IDOK);
    });
    EXPECT_EQ(settings(), (Settings{0, 0, 1, 15}));
    EXPECT_EQ(document().m_nCountdown, 15);
    EXPECT_EQ(finish(), 0);
}

TEST_F(DisplayOptionsTest, EachRunStartsFromTheDocumentsSettings) {
    ASSERT_TRUE(startInstalled());
    openOptions([](DialogView& d) {
        d.click(IDC_PLACE_CENTER);
        d.typeInto(IDC_PERIOD, "20");
        d.click(IDOK);
    });
    openOptions([](DialogView& d) {
        EXPECT_EQ(checkedButtons(d), (std::vector<int>{IDC_ORDER_SEQUENTIAL, IDC_PLACE_CENTER, IDC_AUTO_ON}));
        EXPECT_EQ(d.itemText(IDC_PERIOD), "20");
        d.click(IDC_ORDER_RANDOM);
        d.click(IDCANCEL);
    });
    openOptions([](DialogView& d) {
        EXPECT_EQ(checkedButtons(d), (std::vector<int>{IDC_ORDER_SEQUENTIAL, IDC_PLACE_CENTER, IDC_AUTO_ON}))
            << "the cancelled choice is gone";
        d.pressKey(VK_ESCAPE);
    });
    EXPECT_EQ(settings(), (Settings{1, 0, 1, 20}));
    EXPECT_EQ(profile(), actionKeys({1, 0, 1, 20}));
    EXPECT_EQ(finish(), 0);
}

// A list of two bitmaps on drive C, each one pixel that tells which it is, put in the
// document as opening a list file leaves it.
class RotatingListTest : public DisplayOptionsTest {
protected:
    [[nodiscard]] bool startWithTwoBitmaps(const std::string& profileText) {
        writeInstalledProfile(profileText);
        if (!startInstalled()) return false;
        for (const std::string& path : bitmaps(2)) document().m_wallpapers.AddTail(path.c_str());
        return true;
    }

    // Which bitmap each change gave the desktop, and how it was placed.
    std::vector<std::pair<int, desktop::Placement>> placedBitmaps() const {
        std::vector<std::pair<int, desktop::Placement>> out;
        for (const auto& call : desktop->calls) {
            out.emplace_back(static_cast<int>(call.picture.pixels.at(0) & 0xFF), call.placement);
        }
        return out;
    }
};

TEST_F(RotatingListTest, ChangesGoOnWithTheDocumentsSettingsWhileTheDialogIsOpen) {
    ASSERT_TRUE(startWithTwoBitmaps("[Action]\r\nPeriod=2\r\n"));
    using enum desktop::Placement;
    openOptions([&](DialogView& d) {
        d.click(IDC_PLACE_CENTER);
        d.click(IDC_ORDER_RANDOM);
        d.typeInto(IDC_PERIOD, "100");
        d.click(IDC_AUTO_OFF);
        // Period 2: the third tick changes, and so does every third after it.
        advance(3);
        EXPECT_EQ(placedBitmaps(), (std::vector<std::pair<int, desktop::Placement>>{{0, Tiled}}));
        advance(3);
        EXPECT_EQ(placedBitmaps(), (std::vector<std::pair<int, desktop::Placement>>{{0, Tiled}, {1, Tiled}}));
        d.click(IDOK);
    });
    EXPECT_EQ(settings(), (Settings{1, 1, 0, 100}));
    EXPECT_EQ(document().m_nCountdown, 100);
    advance(300);
    EXPECT_EQ(placedBitmaps().size(), 2u) << "automatic change is off now";
    EXPECT_EQ(finish(), 0);
}

TEST_F(RotatingListTest, TheCountdownStartsAgainWhenTheDialogCloses) {
    ASSERT_TRUE(startWithTwoBitmaps("[Action]\r\nPeriod=4\r\n"));
    advance(3);
    openOptions([](DialogView& d) { d.click(IDCANCEL); });
    ASSERT_EQ(document().m_nCountdown, 4);
    advance(4);
    EXPECT_TRUE(placedBitmaps().empty()) << "the countdown was restarted, not left at 1";
    advance(1);
    EXPECT_EQ(placedBitmaps().size(), 1u);
    EXPECT_EQ(finish(), 0);
}

// A dialog that cannot be shown hands back what it was given: the document stays as it
// was, and the profile writes and the countdown restart still happen.
class MissingTemplateTest : public DisplayOptionsTest {
protected:
    void SetUp() override {
        DisplayOptionsTest::SetUp();
        m_resources = VelmoraResources();
        std::erase_if(m_resources.dialogs, [](const DialogResource& r) { return r.id == IDD_DISPLAY; });
        useResources(&m_resources);
    }

private:
    ResourceSet m_resources;
};

TEST_F(MissingTemplateTest, TheSettingsStayAndAreStillWrittenAndTheCountdownRestarts) {
    writeInstalledProfile("[Action]\r\nAuto=01\r\nRandom=1\r\nCenter=1\r\nPeriod=50\r\n");
    ASSERT_TRUE(startInstalled());
    advance(10);
    ASSERT_EQ(document().m_nCountdown, 40);
    EXPECT_TRUE(test::pickMenu(mainWindow(), {"壁紙(&W)"_sj, "表示の仕方(&A)"_sj}));
    EXPECT_EQ(settings(), (Settings{1, 1, 1, 50}));
    EXPECT_EQ(profile(), actionKeys({1, 1, 1, 50}));
    EXPECT_EQ(document().m_nCountdown, 50);
    EXPECT_EQ(finish(), 0);
}

}  // namespace
