// How often short names meet within a folder, and what they cost a listing. Folders of
// real-looking names that DOS cannot name (photos named after places in Europe, Ukraine,
// Vietnam, China and Korea; downloads with emoji; wallpapers with their sizes) are made up
// from a fixed seed; a name "collides" when the short name of its own round is already
// another name's in its folder, so that it takes one of a further round. The counters say
// how many names there were and how many collided, overall and in the worst folder there
// is for the scheme: many names of one stem and one extension. Beside them, what reading a
// folder and resolving a path through a short name cost.
#include "platform/win/kernel/dir_entries.h"
#include "platform/win/kernel/dos.h"
#include "platform/win/kernel/short_name.h"
#include "platform/win/text/cp932.h"
#include "tests/support/temp_host.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <random>
#include <string>
#include <unordered_set>
#include <vector>

namespace {

const char* const kWords[] = {
    "été", "café", "crème brûlée", "forêt", "château", "Noël", "Côte d'Azur", "Ärger", "Äpfel", "Straße",
    "Grüße", "München", "Köln", "Zürich", "Düsseldorf", "Wörthersee", "mañana", "niño", "España", "Córdoba",
    "Málaga", "São Paulo", "Coração", "Açores", "Città", "Perù", "Kraków", "Gdańsk", "Łódź", "Zakopane zimą",
    "Český Krumlov", "Brno náměstí", "Tromsø", "Ålesund", "Göteborg", "Malmö", "København", "Ærø", "Øresund",
    "İstanbul", "Balaton nyár", "Győr", "Brașov", "Hà Nội", "Huế", "Đà Lạt", "Reykjavík", "Þingvellir",
    "Київ", "Львів", "Їжак", "Ґанок", "Єва", "Дніпро", "Ακρόπολη", "Σαντορίνη", "Κρήτη", "图片", "风景",
    "壁纸", "桂林山水", "长城", "사진", "바다", "서울 야경", "제주도", "벚꽃", "𠮷野家", "🌸", "🌊", "🌅", "🐱",
    "😀", "🎉", "⭐", "sunset", "beach", "family", "IMG", "DSC", "wallpaper", "holiday", "2019", "new",
};
const char* const kExtensions[] = {"jpg", "jpeg", "png", "bmp", "gif", "webp", "JPG", "BMP"};

using Folder = std::vector<std::string>;

class NameMaker {
public:
    std::string word() { return kWords[pick(std::size(kWords))]; }
    std::string extension() { return kExtensions[pick(std::size(kExtensions))]; }
    std::size_t pick(std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(m_random); }

    // A camera's or phone's folder: one place and a running number or a time stamp.
    Folder cameraRoll(std::size_t count) {
        std::string place = word();
        bool stamped = pick(2) == 0;
        std::string ext = extension();
        Folder out;
        for (std::size_t i = 1; i <= count; ++i) {
            char number[32];
            if (stamped) {
                std::snprintf(number, sizeof number, "%04zu%02zu%02zu_%02zu%02zu%02zu", 2015 + pick(10), 1 + pick(12),
                              1 + pick(28), pick(24), pick(60), pick(60));
            } else {
                std::snprintf(number, sizeof number, "%04zu", i);
            }
            out.push_back(place + (pick(2) ? " " : "_") + number + "." + ext);
        }
        return out;
    }

    // A downloads folder: a few words, sometimes a copy number, any extension.
    Folder downloads(std::size_t count) {
        static const char* const kJoins[] = {" ", "_", "-", " - "};
        Folder out;
        for (std::size_t i = 0; i < count; ++i) {
            std::string name = word();
            for (std::size_t w = pick(3); w > 0; --w) name += kJoins[pick(std::size(kJoins))] + word();
            if (pick(4) == 0) name += " (" + std::to_string(1 + pick(9)) + ")";
            out.push_back(name + "." + extension());
        }
        return out;
    }

    // A wallpaper collection: two words and a screen size.
    Folder wallpapers(std::size_t count) {
        static const char* const kSizes[] = {"1920x1080", "2560x1440", "3840x2160", "1366x768", "1280x1024"};
        Folder out;
        for (std::size_t i = 0; i < count; ++i) {
            out.push_back(word() + " " + word() + " " + kSizes[pick(std::size(kSizes))] + ".bmp");
        }
        return out;
    }

private:
    std::mt19937_64 m_random{21};
};

// The names of a folder that need a short name, without repeats.
Folder needingShortNames(const Folder& folder) {
    std::unordered_set<std::string> seen;
    Folder out;
    for (const std::string& name : folder) {
        if (!text::utf8ToCp932(name) && seen.insert(name).second) out.push_back(name);
    }
    return out;
}

std::size_t collisionsIn(const Folder& names) {
    std::unordered_set<std::string> taken;
    std::size_t collisions = 0;
    for (const std::string& name : names) {
        if (!taken.insert(kernel::shortNameOf(name)).second) ++collisions;
    }
    return collisions;
}

void report(benchmark::State& state, const std::vector<Folder>& folders) {
    std::size_t names = 0;
    std::size_t collisions = 0;
    for (auto _ : state) {
        names = 0;
        collisions = 0;
        for (const Folder& folder : folders) {
            names += folder.size();
            collisions += collisionsIn(folder);
        }
    }
    state.counters["folders"] = static_cast<double>(folders.size());
    state.counters["names"] = static_cast<double>(names);
    state.counters["collisions"] = static_cast<double>(collisions);
    state.counters["per_million"] = 1e6 * static_cast<double>(collisions) / static_cast<double>(names);
}

// Folders of every kind, from a few dozen names to a few thousand.
void BM_ShortNameCollisionsInRealLookingFolders(benchmark::State& state) {
    NameMaker maker;
    std::vector<Folder> folders;
    for (int i = 0; i < 400; ++i) {
        std::size_t count = 20 + maker.pick(3000);
        Folder made = i % 3 == 0 ? maker.cameraRoll(count) : i % 3 == 1 ? maker.downloads(count) : maker.wallpapers(count);
        folders.push_back(needingShortNames(made));
    }
    report(state, folders);
}
BENCHMARK(BM_ShortNameCollisionsInRealLookingFolders)->Iterations(1)->Unit(benchmark::kMillisecond);

// One folder of `range` photos of one place: every name has the same stem and extension.
void BM_ShortNameCollisionsInOneCameraRoll(benchmark::State& state) {
    Folder folder;
    for (int i = 1; i <= state.range(0); ++i) folder.push_back("Été " + std::to_string(i) + ".jpg");
    report(state, {folder});
}
BENCHMARK(BM_ShortNameCollisionsInOneCameraRoll)->Arg(1000)->Arg(10000)->Arg(100000)->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// Reading a folder whose names all need short names, against one whose names need none.
void BM_ReadFolder(benchmark::State& state) {
    test::TempHost host;
    bool shortNames = state.range(1) != 0;
    for (int i = 0; i < state.range(0); ++i) {
        host.writeFile("home/Pics/" + std::string(shortNames ? "Été " : "Ete ") + std::to_string(i) + ".bmp", "BM");
    }
    for (auto _ : state) benchmark::DoNotOptimize(kernel::readDirEntries(host.home() + "/Pics"));
}
BENCHMARK(BM_ReadFolder)->Args({2000, 0})->Args({2000, 1});

// Resolving a path through a folder known by its short name, beside `range` other folders
// that need short names too: the parent is read whole to find which one it names.
void BM_DosToHostPathThroughAShortName(benchmark::State& state) {
    test::TempHost host;
    for (int i = 0; i < state.range(0); ++i) host.makeDir("home/Caf\xC3\xA9 " + std::to_string(i));
    host.writeFile("home/Im\xC3\xA1genes/SPRING.BMP", "BM");
    for (auto _ : state) benchmark::DoNotOptimize(kernel::dosToHostPath("C:\\IM~APGR8\\SPRING.BMP"));
}
BENCHMARK(BM_DosToHostPathThroughAShortName)->Arg(10)->Arg(1000);

}  // namespace
