#include "platform/win/desktop/gsettings_desktop.h"

#include <QString>
#include <QUrl>

namespace desktop {
namespace {

// A GVariant string literal, as the gsettings tool parses its value.
std::string variantString(const std::string& text) {
    std::string quoted = "'";
    for (char c : text) {
        if (c == '\\' || c == '\'') quoted += '\\';
        quoted += c;
    }
    return quoted + "'";
}

}  // namespace

const BackgroundSchema& gnomeBackground() {
    static const BackgroundSchema schema{"org.gnome.desktop.background", "picture-uri", {"picture-uri-dark"}, true};
    return schema;
}

const BackgroundSchema& mateBackground() {
    static const BackgroundSchema schema{"org.mate.background", "picture-filename", {}, false};
    return schema;
}

const BackgroundSchema& cinnamonBackground() {
    static const BackgroundSchema schema{"org.cinnamon.desktop.background", "picture-uri", {}, true};
    return schema;
}

GSettingsDesktop::GSettingsDesktop(const BackgroundSchema& schema, std::unique_ptr<CommandRunner> runner,
                                   PictureStore store)
    : m_schema(schema), m_runner(std::move(runner)), m_store(std::move(store)) {}

bool GSettingsDesktop::setWallpaper(const gdi::Picture& picture, Placement placement) {
    auto change = m_store.begin();
    const auto path = change.add(picture);
    if (!path) return false;
    const std::string value =
        m_schema.takesUri ? QUrl::fromLocalFile(QString::fromStdString(*path)).toString(QUrl::FullyEncoded).toStdString()
                          : *path;
    // The placement goes first, so the new picture appears placed as it should be.
    if (!set("picture-options", placement == Placement::Centred ? "centered" : "wallpaper")) return false;
    if (!set(m_schema.pictureKey, variantString(value))) return false;
    // GNOME before 42 has no picture-uri-dark: its tool refuses the key, and the wallpaper
    // has changed all the same. The earlier picture stays while any key may still name it.
    bool everyKey = true;
    for (const auto& key : m_schema.laterPictureKeys) everyKey = set(key, variantString(value)) && everyKey;
    if (everyKey)
        change.commit();
    else
        change.keep();
    return true;
}

bool GSettingsDesktop::set(const std::string& key, const std::string& value) {
    return m_runner->run({"gsettings", "set", m_schema.schema, key, value}).succeeded();
}

}  // namespace desktop
