/*
 * Checks how the text of KWin's support information becomes a list of monitor areas, first with
 * parseKwinOutputs on composed text and then with kwinOutputs over a recorded bus call. The
 * helpers build that text from output sections set between decoy lines, and the results are
 * compared as boxes.
 */
#include "platform/win/desktop/kwin_outputs.h"

#include <gtest/gtest.h>


#include "area_boxes.h"
#include "recording_bus.h"

namespace desktop::test {
namespace {

// One output's section, as KWin writes it.
std::string screen(int index, const std::string& geometry, const std::string& scale, const std::string& enabled = "1") {
    // Geometry, scale and enabled are passed as text so that a test can also write values that
    // cannot be read, such as a scale of "none".
    return "Screen " + std::to_string(index) + ":\n---------\nName: Virtual-" + std::to_string(index) +
           "\nEnabled: " + enabled + "\nGeometry: " + geometry + "\nScale: " + scale +
           "\nRefresh Rate: 60000\nAdaptive Sync: incapable\n\n";
}

// The support information around the outputs' sections: a heading before, and one after
// whose own lines look like an output's.
std::string supportInformation(const std::string& screens) {
    // Neither the 9x9 geometry before the list nor the 7x7 "Screen 9" under Compositing may be
    // read as an output; either would add a box to the expected ones.
    return "KWin Support Information:\n=========================\n\nOptions\n=======\nGeometry: 0,0,9x9\n\n"
           "Screens\n=======\nActive screen follows mouse:  yes\nNumber of Screens: 2\n\n" +
           screens + "Compositing\n===========\nScreen 9:\nGeometry: 0,0,7x7\nScale: 1\n";
}

struct Case {
    const char* what;
    std::string screens;
    Boxes expected;
};

class KwinOutputs : public ::testing::TestWithParam<Case> {};

TEST_P(KwinOutputs, EachEnabledOutputLiesAtItsPlaceWithItsSizeInDevicePixels) {
    EXPECT_EQ(boxes(parseKwinOutputs(supportInformation(GetParam().screens))), GetParam().expected) << GetParam().what;
}

// Only the size is multiplied by the scale, never the position: 512x384 at 640,20 with scale 2
// gives 1024x768 still at 640,20, and 1536x864 at 1.25 gives 1920x1080. Tests are named by index
// because the descriptions hold spaces, which GoogleTest does not allow in names.
INSTANTIATE_TEST_SUITE_P(
    Layouts, KwinOutputs,
    ::testing::Values(
        Case{"one output at scale 1", screen(0, "0,0,1024x768", "1"), {{0, 0, 1024, 768}}},
        Case{"at scale 2 twice the size in device pixels, at its place in KWin's pixels",
             screen(0, "0,0,640x400", "2") + screen(1, "640,20,512x384", "2"), {{0, 0, 1280, 800}, {640, 20, 1024, 768}}},
        Case{"a fractional scale rounds to the mode's size", screen(0, "0,0,1536x864", "1.25"), {{0, 0, 1920, 1080}}},
        Case{"each output at its own scale, one left of the origin",
             screen(0, "-1024,0,1024x768", "1") + screen(1, "0,0,1280x800", "1.5"),
             {{-1024, 0, 1024, 768}, {0, 0, 1920, 1200}}},
        Case{"a disabled output shows nothing", screen(0, "0,0,640x400", "1", "0") + screen(1, "640,0,800x600", "1"),
             {{640, 0, 800, 600}}}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

// Empty text, a list without outputs, an unreadable scale, a zero width and an unreadable geometry
// each give no result at all, rather than an empty or partial layout.
TEST(KwinOutputsText, AnAnswerThatCannotBeReadTellsNothing) {
    EXPECT_FALSE(parseKwinOutputs(""));
    EXPECT_FALSE(parseKwinOutputs(supportInformation("")));
    EXPECT_FALSE(parseKwinOutputs(supportInformation(screen(0, "0,0,640x400", "none"))));
    EXPECT_FALSE(parseKwinOutputs(supportInformation(screen(0, "0,0,0x400", "1"))));
    EXPECT_FALSE(parseKwinOutputs(supportInformation(screen(0, "somewhere", "1"))));
}

TEST(KwinOutputsText, AsksKwinOnTheSessionBus) {
    auto log = std::make_shared<BusLog>();
    log->answer = [](const BusCall&) {
        return BusReply{true, {QString::fromStdString(supportInformation(screen(0, "0,0,640x400", "2")))}, {}};
    };
    RecordingBus bus(log);
    const auto areas = kwinOutputs(bus);
    ASSERT_EQ(log->calls.size(), 1u);
    EXPECT_EQ(log->calls[0].service, QStringLiteral("org.kde.KWin"));
    EXPECT_EQ(log->calls[0].path, QStringLiteral("/KWin"));
    EXPECT_EQ(log->calls[0].method, QStringLiteral("supportInformation"));
    EXPECT_EQ(boxes(areas), (Boxes{{0, 0, 1280, 800}}));
    // The same bus now answers with an error, which must come out as no result, just like
    // unreadable text.
    log->answer = [](const BusCall&) { return busError(QStringLiteral("org.freedesktop.DBus.Error.ServiceUnknown")); };
    EXPECT_FALSE(kwinOutputs(bus));
}

}  // namespace
}  // namespace desktop::test
