#include "platform/win/text/cp932.h"

#include <iconv.h>

#include <cerrno>
#include <cstring>

namespace {

BYTE byteAt(LPCSTR s) { return static_cast<BYTE>(*s); }

BYTE foldLower(BYTE c) { return (c >= 'A' && c <= 'Z') ? static_cast<BYTE>(c + ('a' - 'A')) : c; }

// One iconv descriptor per direction and thread, opened on first use and kept.
class Converter {
public:
    Converter(const char* to, const char* from) : m_cd(iconv_open(to, from)) {}
    ~Converter() {
        if (m_cd != invalid()) iconv_close(m_cd);
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    // The whole input converted, or nullopt at the first sequence iconv rejects
    // (invalid, incomplete, or not representable in the target).
    std::optional<std::string> convert(std::string_view in) {
        if (m_cd == invalid()) return std::nullopt;
        iconv(m_cd, nullptr, nullptr, nullptr, nullptr);
        std::string out(in.size() * 2 + 4, '\0');
        char* src = const_cast<char*>(in.data());
        std::size_t srcLeft = in.size();
        std::size_t done = 0;
        while (true) {
            char* dst = out.data() + done;
            std::size_t dstLeft = out.size() - done;
            std::size_t r = iconv(m_cd, &src, &srcLeft, &dst, &dstLeft);
            done = out.size() - dstLeft;
            if (r != static_cast<std::size_t>(-1)) {
                // A converter that substituted something reports it as a positive count.
                if (r != 0) return std::nullopt;
                break;
            }
            if (errno != E2BIG) return std::nullopt;
            out.resize(out.size() * 2);
        }
        out.resize(done);
        return out;
    }

private:
    static iconv_t invalid() { return reinterpret_cast<iconv_t>(-1); }
    iconv_t m_cd;
};

Converter& toUtf8() {
    thread_local Converter converter("UTF-8", "CP932");
    return converter;
}

Converter& toCp932() {
    thread_local Converter converter("CP932", "UTF-8");
    return converter;
}

// ASCII is the same in both, byte for byte (iconv's CP932 keeps 0x5C and 0x7E as the
// backslash and the tilde), so most names need no converter at all.
bool isAscii(std::string_view text) {
    for (char c : text) {
        if (static_cast<BYTE>(c) >= 0x80) return false;
    }
    return true;
}

}  // namespace


BOOL IsDBCSLeadByte(BYTE c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }

LPSTR AnsiNext(LPCSTR current) {
    if (*current == '\0') return const_cast<LPSTR>(current);
    if (IsDBCSLeadByte(byteAt(current)) && current[1] != '\0') return const_cast<LPSTR>(current + 2);
    return const_cast<LPSTR>(current + 1);
}

LPSTR AnsiUpper(LPSTR str) {
    for (LPSTR p = str; *p != '\0'; p = AnsiNext(p)) {
        if (*p >= 'a' && *p <= 'z') *p = static_cast<char>(*p - ('a' - 'A'));
    }
    return str;
}

LPSTR AnsiLower(LPSTR str) {
    for (LPSTR p = str; *p != '\0'; p = AnsiNext(p)) {
        if (*p >= 'A' && *p <= 'Z') *p = static_cast<char>(*p + ('a' - 'A'));
    }
    return str;
}

int lstrcmpi(LPCSTR a, LPCSTR b) {
    while (true) {
        BYTE ca = byteAt(a);
        BYTE cb = byteAt(b);
        // Inside a double-byte character both bytes compare as they are; a lead byte
        // equal on both sides means the trail bytes come next, unfolded.
        if (ca == cb && ca != 0 && IsDBCSLeadByte(ca)) {
            BYTE ta = byteAt(a + 1);
            BYTE tb = byteAt(b + 1);
            if (ta != tb) return ta < tb ? -1 : 1;
            if (ta == 0) return 0;
            a += 2;
            b += 2;
            continue;
        }
        BYTE fa = foldLower(ca);
        BYTE fb = foldLower(cb);
        if (fa != fb) return fa < fb ? -1 : 1;
        if (fa == 0) return 0;
        ++a;
        ++b;
    }
}

int lstrlen(LPCSTR str) { return str ? static_cast<int>(std::strlen(str)) : 0; }

LPSTR lstrcpyn(LPSTR dest, LPCSTR src, int max) {
    if (max <= 0) return dest;
    int n = 0;
    while (n < max - 1 && src[n] != '\0') {
        dest[n] = src[n];
        ++n;
    }
    dest[n] = '\0';
    return dest;
}

namespace text {

std::optional<std::string> cp932ToUtf8(std::string_view cp932) {
    if (isAscii(cp932)) return std::string(cp932);
    return toUtf8().convert(cp932);
}

std::optional<std::string> utf8ToCp932(std::string_view utf8) {
    if (isAscii(utf8)) return std::string(utf8);
    auto cp932 = toCp932().convert(utf8);
    if (!cp932) return std::nullopt;
    auto back = toUtf8().convert(*cp932);
    if (!back || *back != utf8) return std::nullopt;
    return cp932;
}

}  // namespace text
