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

// The file's bytes: empty when it does not exist, nullopt when it exists but cannot be read.
// The buffer is taken at the file's size at once, so it holds the file and no more.
std::optional<std::string> readProfile(const std::string& path) {
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return errno == ENOENT ? std::optional<std::string>("") : std::nullopt;
    struct stat st {};
    std::string bytes;
    if (fstat(fd, &st) == 0 && st.st_size > 0) bytes.reserve(static_cast<std::size_t>(st.st_size));
    char chunk[8192];
    while (true) {
        ssize_t n = read(fd, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            close(fd);
            return std::nullopt;
        }
        if (n == 0) break;
        bytes.append(chunk, static_cast<std::size_t>(n));
    }
    close(fd);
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
