#include "platform/win/desktop/picture_store.h"

#include <QDir>
#include <QImage>
#include <QSaveFile>
#include <QString>
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <regex>

namespace host {
namespace {

// Qt's PNG quality picks zlib's effort: the lightest writes a screen-sized picture three
// times faster, for a file a little larger, and the desktop reads it once.
constexpr int kPngQuality = 90;

const std::regex& storedName() {
    static const std::regex name("wallpaper-([0-9]{1,9})\\.png");
    return name;
}

// Serials of the pictures in the folder, so a new change never reuses a name on the desktop.
unsigned long nextFreeSerial(const std::string& directory) {
    unsigned long next = 1;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(directory, error)) {
        std::smatch match;
        const std::string name = entry.path().filename().string();
        if (std::regex_match(name, match, storedName())) next = std::max(next, std::stoul(match[1].str()) + 1);
    }
    return next;
}

QImage toImage(const Picture& picture) {
    if (picture.width <= 0 || picture.height <= 0 ||
        picture.pixels.size() != std::size_t(picture.width) * std::size_t(picture.height))
        return {};
    QImage image(picture.width, picture.height, QImage::Format_RGB32);
    for (int y = 0; y < picture.height; ++y)
        std::memcpy(image.scanLine(y), picture.pixels.data() + std::size_t(y) * picture.width,
                    std::size_t(picture.width) * sizeof(std::uint32_t));
    return image;
}

}  // namespace

PictureStore::PictureStore(std::function<std::string()> directory) : m_directory(std::move(directory)) {}

PictureStore::Change PictureStore::begin() const {
    std::string directory = m_directory();
    QDir().mkpath(QString::fromStdString(directory));
    const unsigned long serial = nextFreeSerial(directory);
    return Change(std::move(directory), serial);
}

PictureStore::Change::Change(std::string directory, unsigned long firstSerial)
    : m_directory(std::move(directory)), m_nextSerial(firstSerial) {}

PictureStore::Change::~Change() {
    if (m_committed) return;
    std::error_code error;
    for (const auto& path : m_paths) std::filesystem::remove(path, error);
}

std::optional<std::string> PictureStore::Change::add(const Picture& picture) {
    const QImage image = toImage(picture);
    if (image.isNull()) return std::nullopt;
    const std::string path =
        (std::filesystem::path(m_directory) / ("wallpaper-" + std::to_string(m_nextSerial++) + ".png")).string();
    // Written aside and renamed, so a desktop never reads half a picture.
    QSaveFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::WriteOnly) || !image.save(&file, "PNG", kPngQuality) || !file.commit()) return std::nullopt;
    m_paths.push_back(path);
    return path;
}

void PictureStore::Change::commit() {
    m_committed = true;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(m_directory, error)) {
        const std::string path = entry.path().string();
        const std::string name = entry.path().filename().string();
        if (std::regex_match(name, storedName()) && std::find(m_paths.begin(), m_paths.end(), path) == m_paths.end())
            std::filesystem::remove(entry.path(), error);
    }
}

}  // namespace host
