#include "platform/win/kernel/profile.h"

#include "platform/win/kernel/dir_entries.h"
#include "platform/win/kernel/dos.h"
#include "platform/win/kernel/dos_path.h"
#include "platform/win/kernel/file_replace.h"
#include "platform/win/kernel/ini_text.h"
#include "platform/win/kernel/system_folders.h"
#include "platform/win/text/cp932.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <optional>
#include <string>

namespace {

constexpr const char* kWinIni = "WIN.INI";

bool hasDirectoryPart(char c) { return kernel::isDosSeparator(c) || c == ':'; }

// The host file of a profile name: a bare name in the Windows directory (found there
// without case, as DOS would), anything else as a drive-letter path.
std::optional<std::string> profilePath(LPCSTR file) {
    if (!file || !*file) return std::nullopt;
    std::string_view name = file;
    if (kernel::afterLast(name, hasDirectoryPart) > 0) return kernel::dosToHostPath(name);
    std::string dir = kernel::windowsDirectory();
    if (auto entry = kernel::findDirEntry(dir, name)) return kernel::joinHostPath(dir, entry->hostName);
    auto hostName = text::cp932ToUtf8(name);
    if (!hostName) return std::nullopt;
    return kernel::joinHostPath(dir, *hostName);
}

// Windows 3 kept a profile to 64 KB; a larger file is not one it could have written.
constexpr std::size_t kMaxProfileBytes = 65536;

// The file's bytes: empty when it does not exist, nullopt when it exists but cannot be read
// as a profile: not a regular file (a pipe, a device: read at all, one would hold the
// program or never end) or larger than a profile can be. The open never waits.
std::optional<std::string> readProfile(const std::string& path) {
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return errno == ENOENT ? std::optional<std::string>("") : std::nullopt;
    struct stat st {};
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size > static_cast<off_t>(kMaxProfileBytes)) {
        close(fd);
        return std::nullopt;
    }
    // One byte more than a profile can hold tells a file that grew since.
    std::string bytes(kMaxProfileBytes + 1, '\0');
    std::size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = read(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            close(fd);
            return std::nullopt;
        }
        if (n == 0) break;
        done += static_cast<std::size_t>(n);
    }
    close(fd);
    if (done > kMaxProfileBytes) return std::nullopt;
    bytes.resize(done);
    return bytes;
}

std::optional<std::string> readValue(LPCSTR section, LPCSTR key, LPCSTR file) {
    if (!section || !key) return std::nullopt;
    auto path = profilePath(file);
    if (!path) return std::nullopt;
    auto bytes = readProfile(*path);
    if (!bytes) return std::nullopt;
    return kernel::iniValue(*bytes, section, key);
}

// Windows reads a profile integer the way atoi does, in 32 bits that wrap.
UINT parseInt(const std::string& text) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
    UINT value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) value = value * 10 + UINT(text[i] - '0');
    return negative ? 0u - value : value;
}

}  // namespace

DWORD GetPrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR def, LPSTR buf, DWORD size, LPCSTR file) {
    if (!buf || size == 0) return 0;
    auto value = readValue(section, key, file);
    lstrcpyn(buf, value ? value->c_str() : (def ? def : ""), static_cast<int>(std::min<DWORD>(size, 0x7FFFFFFF)));
    return static_cast<DWORD>(lstrlen(buf));
}

UINT GetPrivateProfileInt(LPCSTR section, LPCSTR key, int def, LPCSTR file) {
    auto value = readValue(section, key, file);
    return value ? parseInt(*value) : static_cast<UINT>(def);
}

BOOL WritePrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR file) {
    if (!section || !key || !value) return FALSE;
    auto path = profilePath(file);
    if (!path) return FALSE;
    auto bytes = readProfile(*path);
    if (!bytes) return FALSE;
    kernel::IniText text(std::move(*bytes));
    if (!text.set(section, key, value)) return TRUE;
    return kernel::replaceFile(*path, text.bytes()) == 0 ? TRUE : FALSE;
}

DWORD GetProfileString(LPCSTR section, LPCSTR key, LPCSTR def, LPSTR buf, DWORD size) {
    return GetPrivateProfileString(section, key, def, buf, size, kWinIni);
}

UINT GetProfileInt(LPCSTR section, LPCSTR key, int def) { return GetPrivateProfileInt(section, key, def, kWinIni); }

BOOL WriteProfileString(LPCSTR section, LPCSTR key, LPCSTR value) {
    return WritePrivateProfileString(section, key, value, kWinIni);
}
