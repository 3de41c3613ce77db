// The PNG files handed to a desktop: each change writes its pictures under names never used
// before (a desktop ignores a path it already shows), and once the desktop has taken them
// the pictures of earlier changes are removed.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/win/desktop/compose.h"
#include "platform/win/desktop/desktop.h"

namespace desktop {

class PictureStore {
public:
    // directory() names the folder at each change, so a changed environment is followed.
    explicit PictureStore(std::function<std::string()> directory);

    // The pictures of one change. Unless committed, they are removed again when it ends.
    class Change {
    public:
        Change(Change&&) = delete;
        ~Change();
        // Writes the picture as a new PNG; its full path, or nullopt when it could not be written.
        std::optional<std::string> add(const gdi::Picture& picture);
        // The same for a desktop drawn row by row, so that no composed picture is needed.
        std::optional<std::string> add(const DesktopRows& desktop);
        // The desktop shows this change's pictures: those of every earlier change go.
        void commit();
        // The desktop took the change only in part (some monitors show the new pictures,
        // some still earlier ones): every picture stays, for the next commit to clear.
        void keep();
        // Shows the change on each place in turn (a monitor, a backdrop): committed and true
        // when every place took it. When one refuses, the places shown so far keep the new
        // pictures and the others the old ones, so every picture stays.
        template <typename Place, typename Show>
        bool showOnEach(const std::vector<Place>& places, Show show) {
            bool anyShown = false;
            for (const Place& place : places) {
                if (!show(place)) {
                    if (anyShown) keep();
                    return false;
                }
                anyShown = true;
            }
            commit();
            return true;
        }

    private:
        friend class PictureStore;
        Change(std::string directory, unsigned long firstSerial);
        std::optional<std::string> store(const std::function<bool(const std::string&)>& write);
        std::string m_directory;
        unsigned long m_nextSerial;
        std::vector<std::string> m_paths;  // written so far, full paths
        bool m_committed = false;
    };

    Change begin() const;

private:
    std::function<std::string()> m_directory;
};

}  // namespace desktop
