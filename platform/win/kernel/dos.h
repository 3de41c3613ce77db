// DOS drives and directories on the host: drive letters are the dosdevices links of the
// Windows directory, the process keeps a current drive and one current directory per
// drive as DOS did, and drive-letter paths resolve to host paths component by component
// without case. Also the run-time library's and KERNEL's path routines built on them.
#pragma once

#include "platform/win/win_types.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// OpenFile and _lopen: the access and the share mode.
constexpr UINT OF_READ = 0x0000;
constexpr UINT OF_WRITE = 0x0001;
constexpr UINT OF_READWRITE = 0x0002;
constexpr UINT OF_SHARE_COMPAT = 0x0000;
constexpr UINT OF_SHARE_EXCLUSIVE = 0x0010;
constexpr UINT OF_SHARE_DENY_WRITE = 0x0020;
constexpr UINT OF_SHARE_DENY_READ = 0x0030;
constexpr UINT OF_SHARE_DENY_NONE = 0x0040;
constexpr UINT OF_PARSE = 0x0100;
constexpr UINT OF_DELETE = 0x0200;
constexpr UINT OF_CREATE = 0x1000;
constexpr UINT OF_EXIST = 0x4000;

// A file handle of KERNEL's file calls (file_io.h).
using HFILE = int;
constexpr HFILE HFILE_ERROR = -1;

// The path buffer is MAX_PATH long rather than Windows' 128 bytes, so that the long
// host paths of today's home folders can be parsed too.
struct OFSTRUCT {
    BYTE cBytes;
    BYTE fFixedDisk;
    WORD nErrCode;
    BYTE reserved[4];
    char szPathName[MAX_PATH];
};

constexpr int _MAX_DRIVE = 3;
constexpr int _MAX_DIR = 256;
constexpr int _MAX_FNAME = 256;
constexpr int _MAX_EXT = 256;

// The current drive, 1 = A.
int _getdrive();
// Makes a mapped drive current; 0 on success, -1 when the drive has no mapping.
int _chdrive(int drive);
// Changes the current directory of the drive the path names (of the current drive when
// it names none; the current drive itself does not change, as in DOS). The path may be
// absolute or relative, with "." and ".."; 0 on success, -1 when it is not a directory.
int _chdir(const char* path);
// The current directory as "C:\WALLPAPER" ("C:\" at a root), the letter upper case.
// A null buf gets a malloc'ed buffer of at least size bytes; null when it does not fit.
char* _getcwd(char* buf, int size);
// Splits a path into drive ("C:"), directory (with its final separator), file name and
// extension (with its dot); any output may be null. Each part is cut to fit its _MAX_.
void _splitpath(const char* path, char* drive, char* dir, char* fname, char* ext);

// With OF_PARSE only: szPathName gets the absolute drive-letter path, from the current
// drive and directory, with "." and ".." folded and the letters as given. Returns 0, or
// HFILE_ERROR when the path cannot be parsed or another style is asked for.
HFILE OpenFile(LPCSTR fileName, OFSTRUCT* of, UINT style);
// The file name with its extension: 0 when it is in buf, the size it needs when buf is
// too small, -1 when the path names no file.
short GetFileTitle(LPCSTR path, LPSTR buf, WORD size);
// The executable as a drive-letter path whose last component is its name in upper case
// with ".EXE", as the program's file was named on Windows. Returns the bytes copied.
DWORD GetModuleFileName(HINSTANCE instance, LPSTR buf, DWORD size);

namespace kernel {

// The host path of a drive-letter path (absolute, or relative to the current drive and
// directory). A last component that does not exist is kept as given, so that a file can
// be created; nullopt when the drive is unmapped, a directory on the way is missing, or
// a name is not convertible.
std::optional<std::string> dosToHostPath(std::string_view dosPath);
// The drive-letter form of a host path, through the drive with the longest mapped
// prefix, each name as its folder lists it (by its short name where DOS cannot name it);
// nullopt when no drive holds it, or a name DOS cannot name does not exist.
std::optional<std::string> hostToDosPath(std::string_view hostPath);
// The letters of the mapped drives, upper case, in order.
std::vector<char> mappedDrives();
// Forgets the drive map and the current directories; the next use loads them again from
// the environment and the host working directory, as a new process would.
void resetDosState();

}  // namespace kernel
