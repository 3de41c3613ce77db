#include "platform/win/host/qt_text.h"

#include "platform/win/text/cp932.h"

namespace host {

QString toQString(std::string_view cp932) {
    if (auto utf8 = text::cp932ToUtf8(cp932)) return QString::fromUtf8(utf8->data(), qsizetype(utf8->size()));
    // Some sequence is undefined: convert character by character so that only the bad
    // bytes are replaced. A lead byte whose pair is undefined is replaced alone, and the
    // byte after it is tried again as a character of its own.
    QString out;
    std::size_t i = 0;
    while (i < cp932.size()) {
        bool pair = IsDBCSLeadByte(static_cast<BYTE>(cp932[i])) && i + 1 < cp932.size();
        auto utf8 = text::cp932ToUtf8(cp932.substr(i, pair ? 2 : 1));
        if (utf8) {
            out += QString::fromUtf8(utf8->data(), qsizetype(utf8->size()));
            i += pair ? 2 : 1;
        } else {
            out += QChar(QChar::ReplacementCharacter);
            i += 1;
        }
    }
    return out;
}

std::optional<std::string> fromQString(const QString& text) {
    QByteArray utf8 = text.toUtf8();
    return text::utf8ToCp932(std::string_view(utf8.constData(), std::size_t(utf8.size())));
}

}  // namespace host
