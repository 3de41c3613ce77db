#include "platform/win/kernel/dos.h"

#include "platform/win/kernel/dir_entries.h"
#include "platform/win/kernel/dos_path.h"
#include "platform/win/kernel/drive_map.h"
#include "platform/win/kernel/system_folders.h"
#include "platform/win/text/cp932.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace {

constexpr int kDriveC = 3;

// What DOS kept for the process: the drives, the current drive and the current directory
// of every drive (its components as the host spells them, in code page 932).
struct DosState {
    kernel::DriveMap drives;
    std::array<std::vector<std::string>, 26> dirs;
    int drive = kDriveC;
};

std::optional<DosState>& loadedState() {
    static std::optional<DosState> state;
    return state;
}

DosState& state();

// A drive-letter path taken to its drive number and absolute folded components.
struct AbsolutePath {
    int drive;
    char letter;  // as written, or the current drive's upper-case letter
    std::vector<std::string> parts;
};

int driveNumber(char letter) { return (letter | 0x20) - 'a' + 1; }

char driveLetter(int drive) { return static_cast<char>('A' + drive - 1); }

std::optional<AbsolutePath> absolutePath(std::string_view text) {
    if (text.empty()) return std::nullopt;
    auto path = kernel::parseDosPath(text);
    if (!path) return std::nullopt;
    DosState& s = state();
    AbsolutePath out;
    out.drive = path->drive ? driveNumber(path->drive) : s.drive;
    out.letter = path->drive ? path->drive : driveLetter(s.drive);
    std::vector<std::string> parts = path->rooted ? std::vector<std::string>{} : s.dirs[out.drive - 1];
    parts.insert(parts.end(), path->parts.begin(), path->parts.end());
    auto folded = kernel::foldDots(parts);
    if (!folded) return std::nullopt;
    out.parts = std::move(*folded);
    return out;
}

bool isHostDirectory(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// A path found on the host: where it is, and its components as the host spells them.
struct Resolved {
    std::string hostPath;
    std::vector<std::string> parts;
    bool exists = true;  // false when the last component was kept as given
};

// Walks the components from the drive's folder, each looked up without case. Every
// component but the last must be a folder; a missing last one is kept as given.
std::optional<Resolved> resolve(const AbsolutePath& path) {
    const auto& root = state().drives[path.drive - 1];
    if (!root) return std::nullopt;
    Resolved out{root->linked, {}};
    for (std::size_t i = 0; i < path.parts.size(); ++i) {
        bool last = i + 1 == path.parts.size();
        auto entry = kernel::findDirEntry(out.hostPath, path.parts[i]);
        if (!entry) {
            auto hostName = text::cp932ToUtf8(path.parts[i]);
            if (!last || !hostName) return std::nullopt;
            entry = kernel::DirEntry{std::move(*hostName), path.parts[i]};
            out.exists = false;
        }
        out.hostPath = kernel::joinHostPath(out.hostPath, entry->hostName);
        out.parts.push_back(std::move(entry->name));
        if (!last && !isHostDirectory(out.hostPath)) return std::nullopt;
    }
    return out;
}

// How far a path lies inside a root: the root's length when it holds the path, else -1.
int insideLength(const std::string& path, const std::string& root) {
    if (root == "/") return 1;
    bool inside = path.compare(0, root.size(), root) == 0 &&
                  (path.size() == root.size() || path[root.size()] == '/');
    return inside ? static_cast<int>(root.size()) : -1;
}

// The drive and the rest of a host path, through the longest root that holds it; the
// path as written and with its links resolved are both tried against both forms of each
// root, so a home folder reached through a link still maps to its drive.
struct DriveAndRest {
    int drive = 0;
    std::string root;  // the form of the drive's folder that the rest lies in
    std::string rest;
};

std::optional<DriveAndRest> locate(const kernel::DriveMap& drives, std::string_view hostPath) {
    std::string lexical = kernel::lexicalHostPath(std::string(hostPath));
    std::error_code ec;
    std::string real = std::filesystem::weakly_canonical(lexical, ec).string();
    if (ec) real = lexical;
    real = kernel::lexicalHostPath(real);
    int best = -1;
    DriveAndRest out;
    for (int d = 0; d < 26; ++d) {
        if (!drives[d]) continue;
        for (const std::string* path : {&lexical, &real}) {
            for (const std::string* root : {&drives[d]->linked, &drives[d]->real}) {
                int length = insideLength(*path, *root);
                if (length > best) {
                    best = length;
                    out = {d + 1, *root, path->substr(static_cast<std::size_t>(length))};
                }
            }
        }
    }
    if (best < 0) return std::nullopt;
    return out;
}

// The DOS names of the rest's components, each as its folder lists it. A name without a
// DOS form has one only where it exists (its short name), so a path to a file still to be
// made gets none.
std::optional<std::vector<std::string>> dosParts(const DriveAndRest& at) {
    std::vector<std::string> parts;
    std::string folder = at.root;
    std::size_t start = 0;
    while (start < at.rest.size()) {
        std::size_t end = at.rest.find('/', start);
        if (end == std::string::npos) end = at.rest.size();
        if (end > start) {
            std::string_view hostName = std::string_view(at.rest).substr(start, end - start);
            auto name = kernel::dosNameIn(folder, hostName);
            if (!name) return std::nullopt;
            parts.push_back(std::move(*name));
            folder = kernel::joinHostPath(folder, hostName);
        }
        start = end + 1;
    }
    return parts;
}

// A new process starts on the drive and directory that hold its host working directory,
// or at the root of C (or of the first drive) when none does.
void startWhereTheHostIs(DosState& s) {
    char cwd[4096];
    if (getcwd(cwd, sizeof cwd)) {
        if (auto at = locate(s.drives, cwd)) {
            if (auto parts = dosParts(*at)) {
                s.drive = at->drive;
                s.dirs[at->drive - 1] = std::move(*parts);
                return;
            }
        }
    }
    if (s.drives[kDriveC - 1]) return;
    auto first = std::find_if(s.drives.begin(), s.drives.end(), [](const auto& d) { return d.has_value(); });
    if (first != s.drives.end()) s.drive = static_cast<int>(first - s.drives.begin()) + 1;
}

DosState& state() {
    auto& loaded = loadedState();
    if (!loaded) {
        loaded.emplace();
        loaded->drives = kernel::loadDriveMap(kernel::windowsDirectory());
        startWhereTheHostIs(*loaded);
    }
    return *loaded;
}

std::string currentDirectory() {
    const DosState& s = state();
    return std::string{driveLetter(s.drive), ':'} + kernel::joinDosParts(s.dirs[s.drive - 1]);
}

// Copies at most max - 1 bytes of part into out (when out is given), terminated.
void copyPart(char* out, std::string_view part, std::size_t max) {
    if (!out) return;
    std::size_t n = part.copy(out, max - 1);
    out[n] = '\0';
}

bool isTitleStop(char c) { return kernel::isDosSeparator(c) || c == ':'; }

bool isDot(char c) { return c == '.'; }

}  // namespace

int _getdrive() { return state().drive; }

int _chdrive(int drive) {
    if (drive < 1 || drive > 26 || !state().drives[drive - 1]) return -1;
    state().drive = drive;
    return 0;
}

int _chdir(const char* path) {
    auto target = path ? absolutePath(path) : std::nullopt;
    if (!target) return -1;
    auto found = resolve(*target);
    if (!found || !found->exists || !isHostDirectory(found->hostPath)) return -1;
    state().dirs[target->drive - 1] = std::move(found->parts);
    return 0;
}

char* _getcwd(char* buf, int size) {
    std::string cwd = currentDirectory();
    std::size_t needed = cwd.size() + 1;
    if (!buf) {
        buf = static_cast<char*>(std::malloc(std::max(needed, static_cast<std::size_t>(std::max(size, 0)))));
        if (!buf) return nullptr;
    } else if (size < 0 || static_cast<std::size_t>(size) < needed) {
        errno = ERANGE;
        return nullptr;
    }
    std::memcpy(buf, cwd.c_str(), needed);
    return buf;
}

void _splitpath(const char* path, char* drive, char* dir, char* fname, char* ext) {
    std::string_view rest = path ? path : "";
    std::string_view drivePart;
    if (rest.size() >= 2 && rest[1] == ':') {
        drivePart = rest.substr(0, 2);
        rest.remove_prefix(2);
    }
    std::size_t nameStart = kernel::afterLast(rest, kernel::isDosSeparator);
    std::string_view name = rest.substr(nameStart);
    std::size_t afterDot = kernel::afterLast(name, isDot);
    std::size_t extStart = afterDot ? afterDot - 1 : name.size();
    copyPart(drive, drivePart, _MAX_DRIVE);
    copyPart(dir, rest.substr(0, nameStart), _MAX_DIR);
    copyPart(fname, name.substr(0, extStart), _MAX_FNAME);
    copyPart(ext, name.substr(extStart), _MAX_EXT);
}

HFILE OpenFile(LPCSTR fileName, OFSTRUCT* of, UINT style) {
    if (!of) return HFILE_ERROR;
    of->cBytes = static_cast<BYTE>(std::min<std::size_t>(sizeof(OFSTRUCT), 0xFF));
    of->fFixedDisk = 1;
    auto path = (style & OF_PARSE) && fileName ? absolutePath(fileName) : std::nullopt;
    std::string text = path ? std::string{path->letter, ':'} + kernel::joinDosParts(path->parts) : "";
    if (!path || text.size() >= sizeof of->szPathName) {
        of->nErrCode = 3;  // DOS: path not found
        return HFILE_ERROR;
    }
    of->nErrCode = 0;
    std::memcpy(of->szPathName, text.c_str(), text.size() + 1);
    return 0;
}

short GetFileTitle(LPCSTR path, LPSTR buf, WORD size) {
    std::string_view text = path ? path : "";
    std::string_view title = text.substr(kernel::afterLast(text, isTitleStop));
    if (title.empty()) return -1;
    if (!buf || size < title.size() + 1) return static_cast<short>(title.size() + 1);
    copyPart(buf, title, size);
    return 0;
}

DWORD GetModuleFileName(HINSTANCE, LPSTR buf, DWORD size) {
    std::error_code ec;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec || size == 0) return 0;
    std::string base = exe.filename().string();
    if (base.size() > 4 && lstrcmpi(base.c_str() + base.size() - 4, ".exe") == 0) base.resize(base.size() - 4);
    auto name = kernel::dosNameOf(base);
    if (!name) return 0;
    AnsiUpper(name->data());
    std::string dir = kernel::hostToDosPath(exe.parent_path().string()).value_or("");
    if (!dir.empty() && dir.back() != '\\') dir += '\\';
    std::string full = dir + *name + ".EXE";
    std::size_t n = std::min<std::size_t>(full.size(), size - 1);
    std::memcpy(buf, full.data(), n);
    buf[n] = '\0';
    return static_cast<DWORD>(n);
}

namespace kernel {

std::optional<std::string> dosToHostPath(std::string_view dosPath) {
    auto path = absolutePath(dosPath);
    if (!path) return std::nullopt;
    auto found = resolve(*path);
    if (!found) return std::nullopt;
    return std::move(found->hostPath);
}

std::optional<std::string> hostToDosPath(std::string_view hostPath) {
    if (hostPath.empty()) return std::nullopt;
    auto at = locate(state().drives, hostPath);
    if (!at) return std::nullopt;
    auto parts = dosParts(*at);
    if (!parts) return std::nullopt;
    return std::string{driveLetter(at->drive), ':'} + joinDosParts(*parts);
}

std::vector<char> mappedDrives() {
    std::vector<char> out;
    for (int d = 1; d <= 26; ++d) {
        if (state().drives[d - 1]) out.push_back(driveLetter(d));
    }
    return out;
}

void resetDosState() { loadedState().reset(); }

}  // namespace kernel
