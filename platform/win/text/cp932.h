// Code page 932 (Shift-JIS) text as the Japanese edition of Windows handles it: byte
// strings whose lengths count bytes, double-byte characters that begin with a lead byte,
// and the conversion to and from UTF-8 at the edge to the host.
#pragma once

#include "platform/win/win_types.h"

#include <optional>
#include <string>
#include <string_view>

// True for the bytes that begin a double-byte character (0x81-0x9F and 0xE0-0xFC).
BOOL IsDBCSLeadByte(BYTE testChar);

// Upper-cases the ASCII letters of a zero-terminated string in place and returns it; the
// trail byte of a double-byte character is never touched, even when it is a letter.
LPSTR AnsiUpper(LPSTR str);
// The same towards lower case.
LPSTR AnsiLower(LPSTR str);
// The next character after `current`: two bytes on for a double-byte character, one
// otherwise; at the terminating zero it stays where it is.
LPSTR AnsiNext(LPCSTR current);

// The comparison sorted list and combo boxes use: ASCII letters compare without case (as
// their lower-case forms, so "_" sorts before the letters), every other byte by its value,
// and a double-byte character as one unit whose trail byte is never folded.
int lstrcmpi(LPCSTR a, LPCSTR b);
// Length in bytes; 0 for a null pointer.
int lstrlen(LPCSTR str);
// Copies at most max - 1 bytes and always terminates (when max > 0); returns dest.
LPSTR lstrcpyn(LPSTR dest, LPCSTR src, int max);

namespace text {

// Code page 932 to UTF-8 with iconv's CP932 (the Windows mapping); nullopt when the text
// holds a byte sequence code page 932 does not define.
std::optional<std::string> cp932ToUtf8(std::string_view cp932);
// UTF-8 to code page 932; nullopt when the text is not valid UTF-8 or holds a character
// that code page 932 cannot hold exactly. A character iconv would only approximate (the
// yen sign as 0x5C, the wave dash as the full-width tilde) counts as not convertible: it
// would come back as another character, and a 0x5C would even become a path separator.
std::optional<std::string> utf8ToCp932(std::string_view utf8);

}  // namespace text
