// The interval box's text as the display options read it into the period.
#include "ui/period_text.h"

#include "platform/win/text/sjis_literal.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct PeriodCase {
    std::string text;  // code page 932
    std::int16_t period;
};

TEST(PeriodFromText, ReadsTheTextAsThe16BitRunTimeDoes) {
    const PeriodCase cases[] = {
        {"", 0},
        {"180", 180},
        {"  60", 60},
        {"\t45", 45},
        {"+30", 30},
        {"-5", -5},
        {"12abc", 12},
        {"abc", 0},
        {"1 2", 1},
        {"- 5", 0},
        {"--5", 0},
        {"+-5", 0},
        {"007", 7},
        {"32767", 32767},
        {"32768", -32768},
        {"40000", -25536},
        {"65535", -1},
        {"65536", 0},
        {"65596", 60},
        {"１２"_sj, 0},
        {"60秒"_sj, 60},
        {"-0", 0},
        {"-65596", -60},
        {"-32768", -32768},
        {"4294967356", 60},  // past 2^32 the value wraps; it does not stop at the largest number
        {"123456789012", 6676},
        {"-123456789012", -6676},
        {"99999999999999999990", -10},
        {"\n5", 0},          // a line break is not skipped
        {"\v5", 0},
        {" \t +8", 8},
        {"8 ", 8},
    };
    for (const PeriodCase& c : cases) {
        EXPECT_EQ(PeriodFromText(c.text.c_str()), c.period) << "text \"" << c.text << "\"";
    }
}

}  // namespace
