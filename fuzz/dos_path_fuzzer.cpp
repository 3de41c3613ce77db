// The DOS path parser and resolver over any text: the path routines stay inside the
// buffers DOS gives them, a parsed path parses again to itself, and resolving never walks
// off the drives. Any text taken for a host name has a short name of the 8.3 form that is
// one component. The current directory is put back after each input.
#include "fuzz/fuzz_host.h"
#include "platform/win/kernel/dos.h"
#include "platform/win/kernel/dos_path.h"
#include "platform/win/kernel/short_name.h"
#include "platform/win/text/cp932.h"

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

namespace {

// A copy in a buffer of exactly its size, so that any read past the zero is seen.
std::unique_ptr<char[]> exactCopy(const std::string& text) {
    auto copy = std::make_unique<char[]>(text.size() + 1);
    std::memcpy(copy.get(), text.c_str(), text.size() + 1);
    return copy;
}

void splitPath(const char* path) {
    auto drive = std::make_unique<char[]>(_MAX_DRIVE);
    auto dir = std::make_unique<char[]>(_MAX_DIR);
    auto fname = std::make_unique<char[]>(_MAX_FNAME);
    auto ext = std::make_unique<char[]>(_MAX_EXT);
    _splitpath(path, drive.get(), dir.get(), fname.get(), ext.get());
    std::string joined = std::string(drive.get()) + dir.get() + fname.get() + ext.get();
    // Only a part too long for its buffer is cut.
    fuzz::require(joined == path || std::strlen(path) >= _MAX_DIR - 1, "the parts of a split path are the path");
}

void fileTitle(const char* path) {
    short needed = GetFileTitle(path, nullptr, 0);
    if (needed <= 0) return;
    auto title = std::make_unique<char[]>(static_cast<std::size_t>(needed));
    fuzz::require(GetFileTitle(path, title.get(), static_cast<WORD>(needed)) == 0, "the title fits the size asked for");
    fuzz::require(std::strlen(title.get()) + 1 == static_cast<std::size_t>(needed), "the title has the size asked for");
}

void parse(const char* path) {
    OFSTRUCT of;
    if (OpenFile(path, &of, OF_PARSE) != 0) return;
    fuzz::require(std::strlen(of.szPathName) < sizeof of.szPathName, "a parsed path fits its buffer");
    std::string parsed = of.szPathName;
    fuzz::require(parsed.size() >= 3 && parsed[1] == ':' && parsed[2] == '\\', "a parsed path is absolute");
    OFSTRUCT again;
    fuzz::require(OpenFile(parsed.c_str(), &again, OF_PARSE) == 0 && parsed == again.szPathName,
                  "a parsed path parses to itself");
}

void resolve(const char* path) {
    auto hostPath = kernel::dosToHostPath(path);
    if (!hostPath) return;
    const std::string& root = fuzz::host().root();
    fuzz::require(hostPath->compare(0, root.size(), root) == 0, "a path resolves inside a drive");
    if (auto back = kernel::hostToDosPath(*hostPath)) {
        fuzz::require(kernel::dosToHostPath(*back) == hostPath, "a host path's drive-letter form resolves to it");
    }
}

void changeDirectory(const char* path) {
    if (_chdir(path) != 0) return;
    std::unique_ptr<char, void (*)(void*)> cwd(_getcwd(nullptr, 0), std::free);
    fuzz::require(cwd != nullptr && kernel::dosToHostPath(cwd.get()).has_value(), "the new current directory resolves");
}

void shortName(const std::string& hostName) {
    std::string name = kernel::shortNameOf(hostName);
    fuzz::require(kernel::hasShortNameForm(name), "a short name has the form of one");
    fuzz::require(text::cp932ToUtf8(name).has_value(), "a short name is code page 932 text");
    std::size_t dot = name.find('.');
    fuzz::require(dot == std::string::npos ? name.size() <= 8 : dot <= 8 && name.size() - dot <= 4,
                  "a short name is an 8.3 name");
    auto parts = kernel::parseDosPath(name);
    fuzz::require(parts && !parts->rooted && parts->parts.size() == 1 && parts->parts[0] == name,
                  "a short name is one component");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::host();
    std::string text(reinterpret_cast<const char*>(data), size);
    auto path = exactCopy(text.c_str());

    if (auto parts = kernel::parseDosPath(path.get())) {
        if (auto folded = kernel::foldDots(parts->parts)) {
            // Joined under a drive, as every caller does.
            auto again = kernel::parseDosPath("C:" + kernel::joinDosParts(*folded));
            fuzz::require(again && again->rooted && again->parts == *folded,
                          "a folded path joins to one that parses to the same parts");
        }
    }
    fuzz::require(kernel::afterLast(text, kernel::isDosSeparator) <= text.size(), "a stop lies within the text");
    splitPath(path.get());
    fileTitle(path.get());
    parse(path.get());
    resolve(path.get());
    shortName(text);
    changeDirectory(path.get());
    _chdrive(3);
    _chdir("C:\\");
    return 0;
}
