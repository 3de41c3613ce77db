#include "platform/win/commdlg/file_place.h"

#include "platform/win/commdlg/file_name.h"
#include "platform/win/kernel/dir_entries.h"
#include "platform/win/kernel/dos.h"

#include <filesystem>

namespace commdlg {

bool enterDirectory(const std::string& text) {
    bool drivePrefix = text.size() >= 2 && text[1] == ':';
    int drive = drivePrefix ? (text[0] | 0x20) - 'a' + 1 : _getdrive();
    if (drivePrefix && text.size() == 2) return _chdrive(drive) == 0;
    // _chdir moves the current directory of the drive the path names; the drive itself is
    // made current only then, so that a failure changes neither.
    return _chdir(text.c_str()) == 0 && _chdrive(drive) == 0;
}

std::optional<std::string> absoluteDosPath(const std::string& name) {
    OFSTRUCT of{};
    if (OpenFile(name.c_str(), &of, OF_PARSE) == HFILE_ERROR) return std::nullopt;
    return std::string(of.szPathName);
}

std::optional<FoundFile> findFile(const std::string& dosPath) {
    std::size_t nameAt = fileNameOffset(dosPath);
    std::string folder = dosPath.substr(0, nameAt);
    std::optional<std::string> hostFolder = kernel::dosToHostPath(folder);
    std::error_code error;
    if (!hostFolder || !std::filesystem::is_directory(*hostFolder, error)) return std::nullopt;
    std::optional<kernel::DirEntry> entry = kernel::findDirEntry(*hostFolder, dosPath.substr(nameAt));
    if (!entry) return FoundFile{dosPath, false};
    bool directory = std::filesystem::is_directory(kernel::joinHostPath(*hostFolder, entry->hostName), error);
    return FoundFile{folder + entry->name, !directory};
}

}  // namespace commdlg
