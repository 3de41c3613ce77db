// wsprintf as Windows has it: integers, characters and strings, no floating point, at most
// 1024 bytes of output.
#include "platform/win/user/window.h"

#include <cstdarg>
#include <cstdio>
#include <string>

namespace {

constexpr std::size_t kMaxOutput = 1024;

}  // namespace

int wsprintf(LPSTR buffer, LPCSTR format, ...) {
    std::string out;
    va_list args;
    va_start(args, format);
    for (const char* p = format; *p; ++p) {
        if (*p != '%') {
            out += *p;
            continue;
        }
        // The conversion is rebuilt for snprintf from the parts wsprintf knows.
        std::string conversion = "%";
        ++p;
        while (*p == '-' || *p == '0' || *p == '#') conversion += *p++;
        while (*p >= '0' && *p <= '9') conversion += *p++;
        if (*p == '.') {
            conversion += *p++;
            while (*p >= '0' && *p <= '9') conversion += *p++;
        }
        while (*p == 'l' || *p == 'h') ++p;
        char piece[kMaxOutput + 1];
        switch (*p) {
        case 'd':
        case 'i':
            std::snprintf(piece, sizeof piece, (conversion + 'd').c_str(), va_arg(args, int));
            break;
        case 'u':
        case 'x':
        case 'X':
            std::snprintf(piece, sizeof piece, (conversion + *p).c_str(), va_arg(args, unsigned int));
            break;
        case 'c':
            std::snprintf(piece, sizeof piece, (conversion + 'c').c_str(), va_arg(args, int));
            break;
        case 's': {
            const char* s = va_arg(args, const char*);
            std::snprintf(piece, sizeof piece, (conversion + 's').c_str(), s ? s : "(null)");
            break;
        }
        case '\0':
            --p;
            piece[0] = '\0';
            break;
        default:
            // An unknown type character is copied, as "%%" copies the percent sign.
            piece[0] = *p;
            piece[1] = '\0';
        }
        out += piece;
    }
    va_end(args);
    if (out.size() > kMaxOutput - 1) out.resize(kMaxOutput - 1);
    out.copy(buffer, out.size());
    buffer[out.size()] = '\0';
    return static_cast<int>(out.size());
}
