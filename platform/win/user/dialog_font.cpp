// Fonts are resolved once per face and size; metrics are those of the screen's resolution.
#include "platform/win/user/dialog_font.h"

#include "platform/win/host/qt_text.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QStringList>

namespace user {
namespace {

// Resolves a template's face name and point size to a QFont and measures the pixel base units by
// which dialog layouts are scaled.
constexpr int kSystemPointSize = 10;

QString japaneseFamily() {
    static const QString family = [] {
        const QStringList families = QFontDatabase::families();
        // The first installed name wins, so the order is the preference; the static keeps the
        // choice for the whole run.
        for (const char* name : {"VL Gothic", "VL PGothic", "Noto Sans CJK JP", "IPAGothic"}) {
            if (families.contains(QString::fromLatin1(name))) return QString::fromLatin1(name);
        }
        return QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
    }();
    return family;
}

bool isSystemFace(const QString& face) { return face.isEmpty() || face.compare(u"System", Qt::CaseInsensitive) == 0; }

}  // namespace

QFont systemDialogFont() { return dialogFont(kSystemPointSize, "System"); }

QFont dialogFont(WORD pointSize, LPCSTR faceName) {
    QString face = faceName ? host::toQString(faceName) : QString();
    // An unknown face is cleared so that it takes the same path as a null, empty or "System" one.
    if (!isSystemFace(face) && !QFontDatabase::families().contains(face)) face.clear();
    QFont font(isSystemFace(face) ? japaneseFamily() : face);
    font.setPointSize(pointSize > 0 ? pointSize : kSystemPointSize);
    return font;
}

QSize baseUnitsOf(const QFont& font) {
    QFontMetrics metrics(font);
    int extent = metrics.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    // Halving last rounds the average over 52 letters: an extent of 390 gives 15, then 16 / 2 = 8.
    return QSize((extent / 26 + 1) / 2, metrics.height());
}

}  // namespace user
