// Ahead of Qt's headers, whose "emit" macro would empty the literal converter's emit().
#include "platform/win/text/sjis_literal.h"

#include "platform/win/host/qt_text.h"

#include <gtest/gtest.h>

namespace {

TEST(QtText, ShowsCodePage932TextAndReplacesOnlyTheBadBytes) {
    struct Case {
        std::string cp932;
        QString shown;
    } cases[] = {
        {"壁紙リスト (*.vm)"_sj, QStringLiteral(u"壁紙リスト (*.vm)")},
        {"\xCC\xA7\xB2\xD9\x28\x1E\x46\x1F\xCC\x29", QStringLiteral(u"ﾌｧｲﾙ(\x1E" "F\x1Fﾌ)")},
        {"a\x80" "b", QStringLiteral(u"a\uFFFDb")},
        // A lead byte whose pair is undefined is replaced alone; the next byte stays.
        {"\x81 x", QStringLiteral(u"\uFFFD x")},
        {std::string("紙"_sj) + "\x81", QStringLiteral(u"紙\uFFFD")},
        {"", QString()},
    };
    for (const auto& c : cases) EXPECT_EQ(host::toQString(c.cp932), c.shown) << c.cp932;
}

TEST(QtText, TakesBackOnlyWhatCodePage932CanHold) {
    EXPECT_EQ(host::fromQString(QStringLiteral(u"壁紙ﾄﾞｷｭﾒﾝﾄ")), std::string("壁紙ﾄﾞｷｭﾒﾝﾄ"_sj));
    EXPECT_EQ(host::fromQString(QString()), std::string());
    EXPECT_FALSE(host::fromQString(QStringLiteral(u"price €5")));
    EXPECT_FALSE(host::fromQString(QStringLiteral(u"\u00A5")));
}

}  // namespace
