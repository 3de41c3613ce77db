/*
 * Names, writes and clears away the wallpaper files, going by the folder's contents to tell which
 * serials are taken. begin picks the first serial above those found, add writes one file per call
 * under the next serial, and the change then ends in one of two ways: commit deletes the older
 * files, or the destructor deletes the change's own unless commit or keep was called.
 */
#include "platform/win/desktop/picture_store.h"

#include "platform/win/desktop/png_file.h"

#include <QDir>
#include <QString>
#include <algorithm>
#include <filesystem>
#include <regex>

namespace desktop {
namespace {

// Nine digits at most keep the number within what std::stoul can return even for a 32-bit unsigned
// long.
const std::regex& storedName() {
    static const std::regex name("wallpaper-([0-9]{1,9})\\.png");
    return name;
}

// Serials of the pictures in the folder, so a new change never reuses a name on the desktop.
unsigned long nextFreeSerial(const std::string& directory) {
    // With wallpaper-3.png and wallpaper-7.png present the next is 8; gaps are not filled. An
    // empty folder gives 1.
    unsigned long next = 1;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(directory, error)) {
        std::smatch match;
        const std::string name = entry.path().filename().string();
        if (std::regex_match(name, match, storedName())) next = std::max(next, std::stoul(match[1].str()) + 1);
    }
    return next;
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

std::optional<std::string> PictureStore::Change::add(const gdi::Picture& picture) {
    return store([&picture](const std::string& path) { return writePng(path, picture); });
}

std::optional<std::string> PictureStore::Change::add(const DesktopRows& desktop) {
    return store([&desktop](const std::string& path) { return writePng(path, desktop); });
}

std::optional<std::string> PictureStore::Change::store(const std::function<bool(const std::string&)>& write) {
    const std::string path =
        (std::filesystem::path(m_directory) / ("wallpaper-" + std::to_string(m_nextSerial++) + ".png")).string();
    // A failed write uses up its serial but is not listed, so the destructor and commit deal only
    // in files that were written.
    if (!write(path)) return std::nullopt;
    m_paths.push_back(path);
    return path;
}

void PictureStore::Change::keep() { m_committed = true; }

void PictureStore::Change::commit() {
    keep();
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(m_directory, error)) {
        const std::string path = entry.path().string();
        const std::string name = entry.path().filename().string();
        // Full paths can be compared as text because both sides are built on m_directory. Files
        // named otherwise stay.
        if (std::regex_match(name, storedName()) && std::find(m_paths.begin(), m_paths.end(), path) == m_paths.end())
            std::filesystem::remove(entry.path(), error);
    }
}

}  // namespace desktop
