// Code page 932 text to and from Qt's strings, for the Qt-side files of platform/win.
#pragma once

#include <QString>

#include <optional>
#include <string>
#include <string_view>

namespace host {

// The text as Qt shows it; a byte sequence code page 932 does not define shows as U+FFFD.
QString toQString(std::string_view cp932);
// The text in code page 932; nullopt when it holds a character code page 932 cannot hold.
std::optional<std::string> fromQString(const QString& text);

}  // namespace host
