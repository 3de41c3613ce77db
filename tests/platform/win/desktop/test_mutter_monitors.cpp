/*
 * Feeds hand-built answers of GetCurrentState to parseMutterMonitors and compares the rectangles
 * it gives back. monitor() and logical() make the entries and state() joins them into one answer;
 * a logical entry gives a place, scale and turn, and takes its size from the monitor entry with
 * the same connector. The last test sends such an answer through mutterMonitors over a recording
 * bus, whose log shows what was asked.
 */
#include "platform/win/desktop/mutter_monitors.h"

#include <gtest/gtest.h>

#include <QVariantMap>

#include "area_boxes.h"
#include "recording_bus.h"

namespace desktop::test {
namespace {

// A monitor of GetCurrentState: its connector, vendor, product and serial, its modes (one of
// them current) and its properties.
QVariant monitor(const QString& connector, int width, int height) {
    const QVariantMap current{{QStringLiteral("is-current"), true}};
    // Stands before the current mode, so a parser that took the first mode would answer 800x600
    // and fail.
    const QVariantList other{QStringLiteral("800x600"), 800, 600, 60.0, 1.0, QVariantList{1.0}, QVariantMap{}};
    const QVariantList mode{QStringLiteral("mode"), width, height, 60.0, 1.0, QVariantList{1.0, 2.0}, current};
    return QVariantList{QVariantList{connector, QStringLiteral("V"), QStringLiteral("P"), QStringLiteral("S")},
                        QVariantList{other, mode}, QVariantMap{}};
}

QVariant logical(int x, int y, double scale, uint transform, const QString& connector) {
    return QVariantList{x, y, scale, transform, false,
                        QVariantList{QVariantList{connector, QStringLiteral("V"), QStringLiteral("P"), QStringLiteral("S")}},
                        QVariantMap{}};
}

QVariantList state(QVariantList monitors, QVariantList logicals, uint layoutMode) {
    return {1u, monitors, logicals, QVariantMap{{QStringLiteral("layout-mode"), layoutMode}}};
}

TEST(MutterMonitors, PhysicalLayoutGivesEachMonitorsPlaceAndModeInDevicePixels) {
    // The scale of 2.0 on A must not touch its size here: 1250x800 stays, and B begins at x 1250.
    const auto areas = parseMutterMonitors(state({monitor("A", 1250, 800), monitor("B", 1024, 768)},
                                                 {logical(0, 0, 2.0, 0, "A"), logical(1250, 20, 1.0, 0, "B")}, 2));
    EXPECT_EQ(boxes(areas), (Boxes{{0, 0, 1250, 800}, {1250, 20, 1024, 768}}));
}

TEST(MutterMonitors, ATurnedMonitorShowsItsModeOnItsSide) {
    // Transform 1 is a quarter turn, so width and height change places.
    const auto areas = parseMutterMonitors(state({monitor("A", 1024, 768)}, {logical(0, 0, 1.0, 1, "A")}, 2));
    EXPECT_EQ(boxes(areas), (Boxes{{0, 0, 768, 1024}}));
}

TEST(MutterMonitors, LogicalLayoutIsScaledUpToTheLargestScale) {
    // 2560x1600 at scale 2 is 1280x800 logical; beside it 1024x768 at scale 1.
    const auto areas = parseMutterMonitors(state({monitor("A", 2560, 1600), monitor("B", 1024, 768)},
                                                 {logical(0, 0, 2.0, 0, "A"), logical(1280, 0, 1.0, 0, "B")}, 1));
    // With 2 as the largest scale each logical number doubles: B goes from x 1280 to 2560 and from
    // 1024x768 to 2048x1536.
    EXPECT_EQ(boxes(areas), (Boxes{{0, 0, 2560, 1600}, {2560, 0, 2048, 1536}}));
}

TEST(MutterMonitors, AnAnswerThatCannotBeReadTellsNothing) {
    EXPECT_FALSE(parseMutterMonitors({}));
    EXPECT_FALSE(parseMutterMonitors(state({}, {}, 2)));
    // A logical monitor on a connector without a current mode.
    EXPECT_FALSE(parseMutterMonitors(state({monitor("A", 640, 480)}, {logical(0, 0, 1.0, 0, "B")}, 2)));
}

TEST(MutterMonitors, AsksMutterOnTheSessionBus) {
    auto log = std::make_shared<BusLog>();
    log->answer = [](const BusCall&) {
        return BusReply{true, state({monitor("A", 640, 400)}, {logical(0, 0, 1.0, 0, "A")}, 2), {}};
    };
    RecordingBus bus(log);
    const auto areas = mutterMonitors(bus);
    ASSERT_EQ(log->calls.size(), 1u);
    EXPECT_EQ(log->calls[0].service, QStringLiteral("org.gnome.Mutter.DisplayConfig"));
    EXPECT_EQ(log->calls[0].method, QStringLiteral("GetCurrentState"));
    EXPECT_EQ(boxes(areas), (Boxes{{0, 0, 640, 400}}));
    // The bus shares this log, so the new answer holds for its next call.
    log->answer = [](const BusCall&) { return busError(QStringLiteral("org.freedesktop.DBus.Error.ServiceUnknown")); };
    EXPECT_FALSE(mutterMonitors(bus));
}

}  // namespace
}  // namespace desktop::test
