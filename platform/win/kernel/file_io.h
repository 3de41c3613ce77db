// KERNEL's file calls: a file opened by its drive-letter path with a DOS access and share
// mode, then read, written and moved in through its handle, unbuffered. A handle is the
// host's descriptor. Share modes are advisory locks on the host file, so they hold between
// Velmora processes. A call that fails returns HFILE_ERROR and leaves the host's error in
// errno, as the run-time library left DOS's error for its caller.
#pragma once

#include "platform/win/kernel/dos.h"

#include <optional>

// Opens an existing file with OF_READ, OF_WRITE or OF_READWRITE and an OF_SHARE_ mode. A
// reader that denies writers takes a shared lock, so such readers admit each other but no
// exclusive opener; denying readers can only be exclusive; compatibility mode and denying
// none take no lock. The open never waits: another's lock is EWOULDBLOCK. Nothing but a
// regular file opens for reading, since a pipe would hold the reader until its writer
// wrote and a device like /dev/zero never end (EACCES); a directory is EISDIR, as DOS
// denied access to it, and a path that names no host folder on a mapped drive ENOTDIR. A
// save of the file that was cut short is undone first, so the file opens whole.
HFILE _lopen(LPCSTR lpPathName, int iReadWrite);
// Creates the file, or empties an existing one, and opens it for reading and writing in
// compatibility mode. An existing file that another holds open under a share mode is left
// as it is (EWOULDBLOCK), as DOS refused to create over it. iAttribute 1 creates the file
// read-only; the hidden and system attributes mean nothing on the host.
HFILE _lcreat(LPCSTR lpPathName, int iAttribute);
// Reads up to cb bytes at the file pointer: the number read, fewer only at the end of the
// file, or HFILE_ERROR.
UINT _lread(HFILE hFile, void* lpBuffer, UINT cb);
// Writes cb bytes at the file pointer: the number written, fewer when the disk took no
// more, or HFILE_ERROR (a full disk is ENOSPC).
UINT _lwrite(HFILE hFile, const void* lpBuffer, UINT cb);
// Moves the file pointer by lOffset from the start (iOrigin 0), from where it is (1) or
// from the end (2): the new position, or HFILE_ERROR. A position past what a LONG holds
// is EOVERFLOW.
LONG _llseek(HFILE hFile, LONG lOffset, int iOrigin);
// Closes the handle, letting go of its share lock: 0, or HFILE_ERROR.
HFILE _lclose(HFILE hFile);

// The attributes of a DOS directory entry, as the run-time library names them.
constexpr BYTE _A_NORMAL = 0x00;
constexpr BYTE _A_RDONLY = 0x01;  // the file's mode gives this user no write permission
constexpr BYTE _A_SUBDIR = 0x10;

namespace kernel {

// What a file's directory entry says: its length (at most what a LONG holds) and its
// attributes.
struct FileStatus {
    LONG size;
    BYTE attribute;
};

// The status of a file or directory; nullopt when it does not exist or its path cannot be
// resolved.
std::optional<FileStatus> fileStatus(LPCSTR lpPathName);
// Commits what was written to the handle to the disk, as DOS's commit did: 0, or -1 with
// the host's error in errno. A device or a pipe has nothing to commit.
int commitFile(HFILE hFile);
// Deletes a file: 0, or -1 with the host's error in errno (a directory is EISDIR, a path
// that names no host folder ENOTDIR).
int deleteFile(LPCSTR lpPathName);

}  // namespace kernel
