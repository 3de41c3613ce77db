// Window texts at the Qt edge: code page 932 bytes to Qt strings and back.
#pragma once

#include <QString>

#include <string>
#include <string_view>

namespace host {

// Bytes that code page 932 does not define become U+FFFD.
QString qtText(std::string_view cp932);
// Characters that code page 932 cannot hold become '?'.
std::string cp932Text(const QString& text);

}  // namespace host
