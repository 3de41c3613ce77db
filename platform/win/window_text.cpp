// Conversion through the code page 932 table the literals use, indexed both ways once.
#include "platform/win/window_text.h"

#include "platform/win/sjis_literal.h"

#include <unordered_map>

namespace host {
namespace {

const std::unordered_map<std::uint16_t, std::uint16_t>& toUnicode() {
    static const auto table = [] {
        std::unordered_map<std::uint16_t, std::uint16_t> map;
        for (const auto& m : sjis_detail::kTable) map.emplace(m.sjis, m.codePoint);
        return map;
    }();
    return table;
}

bool isLeadByte(unsigned char b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }

}  // namespace

QString qtText(std::string_view cp932) {
    QString out;
    out.reserve(static_cast<qsizetype>(cp932.size()));
    const auto& map = toUnicode();
    for (std::size_t i = 0; i < cp932.size(); ++i) {
        auto b = static_cast<unsigned char>(cp932[i]);
        if (b < 0x80) {
            out += QChar(b);
            continue;
        }
        std::uint16_t code = b;
        if (isLeadByte(b) && i + 1 < cp932.size()) {
            code = static_cast<std::uint16_t>(b << 8 | static_cast<unsigned char>(cp932[++i]));
        }
        auto it = map.find(code);
        out += it == map.end() ? QChar(QChar::ReplacementCharacter) : QChar(it->second);
    }
    return out;
}

std::string cp932Text(const QString& text) {
    std::string out;
    out.reserve(static_cast<std::size_t>(text.size()));
    for (QChar c : text) {
        char16_t u = c.unicode();
        if (u < 0x80) {
            out += static_cast<char>(u);
            continue;
        }
        auto it = std::lower_bound(std::begin(sjis_detail::kTable), std::end(sjis_detail::kTable), u,
                                   [](const sjis_detail::Mapping& m, char16_t v) { return m.codePoint < v; });
        if (it == std::end(sjis_detail::kTable) || it->codePoint != u) {
            out += '?';
        } else if (it->sjis > 0xFF) {
            out += static_cast<char>(it->sjis >> 8);
            out += static_cast<char>(it->sjis & 0xFF);
        } else {
            out += static_cast<char>(it->sjis);
        }
    }
    return out;
}

}  // namespace host
