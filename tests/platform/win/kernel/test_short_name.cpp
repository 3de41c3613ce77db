// Short names as the program sees them for host names DOS cannot name: the same for the
// same name on every machine (so the table holds them letter for letter), in the 8.3 form
// FAT allowed, and recognised by their form in either case.
#include "platform/win/kernel/short_name.h"

#include "platform/win/text/cp932.h"
#include "platform/win/text/sjis_literal.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

struct Row {
    const char* hostName;
    std::string shortName;
};

const Row kRows[] = {
    {"Imágenes", "IM~APGR8"},
    {"café", "CA~MS3XK"},
    {"café.bmp", "CA~PEJR8.BMP"},
    {"été", "T~2Z5TS"},
    {"Ärger.bmp", "RG~RMTTG.BMP"},
    // The code page's Cyrillic is kept, two bytes a letter; the Ukrainian "Ї" is not there.
    {"Київ.jpg", "К~H7P16.JPG"_sj},
    {"Їжак.bmp", "ж~JHGGJ.BMP"_sj},
    {"😀 smile.bmp", "SM~H980V.BMP"},
    {"🌸.bmp", "_~PNY9F.BMP"},
    {"𠮷野家.bmp", "野~DCTJE.BMP"_sj},
    {"写真ä.jpg", "写~VHEGT.JPG"_sj},
    // Leading dots go; inner dots and blanks are not short-name characters.
    {".bashrcé", "BA~WMSWE"},
    {"ab.c.dé.jpeg", "AB~88JCY.JPE"},
    {"Straße 1.png", "ST~GP2EW.PNG"},
    {"back\\slash.bmp", "BA~4VJNZ.BMP"},
    // The same letters composed and decomposed are two names.
    {"Zoë.bmp", "ZO~YM3M7.BMP"},
    {"Zoe\xCC\x88.bmp", "ZO~PDSZ1.BMP"},
    // Bytes that are no UTF-8 (a name written in Latin-1) count in the checksum only.
    {"caf\xE9.bmp", "CA~RC00D.BMP"},
};

TEST(ShortName, EachNameHasItsOwnShortNameLetterForLetter) {
    for (const Row& row : kRows) EXPECT_EQ(kernel::shortNameOf(row.hostName), row.shortName) << row.hostName;
}

TEST(ShortName, IsAnEightThreeNameOfTheCodePageInUpperCase) {
    for (const Row& row : kRows) {
        std::string name = kernel::shortNameOf(row.hostName);
        std::size_t dot = name.find('.');
        std::size_t stem = dot == std::string::npos ? name.size() : dot;
        EXPECT_LE(stem, 8u) << row.hostName;
        EXPECT_LE(name.size() - stem, 4u) << row.hostName;
        EXPECT_TRUE(text::cp932ToUtf8(name).has_value()) << row.hostName;
        std::string upper = name;
        AnsiUpper(upper.data());
        EXPECT_EQ(upper, name) << row.hostName;
        EXPECT_EQ(name.find_first_of("\\/:*?\"<>| "), std::string::npos) << row.hostName;
    }
}

TEST(ShortName, FurtherRoundsDrawOtherChecksumsOfTheSameForm) {
    std::set<std::string> seen;
    for (unsigned round = 0; round < 20; ++round) {
        std::string name = kernel::shortNameOf("café.bmp", round);
        EXPECT_EQ(name.substr(0, 3), "CA~") << round;
        EXPECT_EQ(name.substr(8), ".BMP") << round;
        EXPECT_TRUE(seen.insert(name).second) << round;
    }
}

TEST(ShortName, NamesThatDifferInOneCharacterDiffer) {
    std::set<std::string> seen;
    for (const char* suffix : {"ä", "ö", "ü", "ß", "é", "😀", "𠮷", "ї"}) {
        for (int i = 0; i < 50; ++i) {
            std::string hostName = "Photo " + std::to_string(i) + suffix + ".bmp";
            EXPECT_TRUE(seen.insert(kernel::shortNameOf(hostName)).second) << hostName;
        }
    }
}

TEST(ShortName, ItsFormIsKnownInEitherCaseAndOtherNamesAreNot) {
    for (const Row& row : kRows) {
        std::string name = kernel::shortNameOf(row.hostName);
        EXPECT_TRUE(kernel::hasShortNameForm(name)) << row.hostName;
        for (char& c : name) c = (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c;
        if (name[0] > 0) {
            EXPECT_TRUE(kernel::hasShortNameForm(name)) << row.hostName;
        }
    }
    for (const char* name : {"SEA.BMP", "PROGRA~1", "IM~APGR", "IM~APGR8X", "IM~APGRI", "IMA~PGR8", "IM~APGR8.",
                             "IM~APGR8.BMPX", "~APGR8", "", "I"}) {
        EXPECT_FALSE(kernel::hasShortNameForm(name)) << name;
    }
}

}  // namespace
