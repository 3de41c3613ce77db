// Real file conditions for tests: drive letters mapped to folders of a TempHost, work done
// in a child process (which holds its own files and locks, and may be killed mid-way), and file permissions that hold
// even when the tests run as root.
#pragma once

#include "tests/support/temp_host.h"

#include <functional>
#include <string>

namespace test {

// Maps the drive letter to the host folder (made when missing) with a link in the
// Windows directory's dosdevices folder, then starts the DOS state afresh.
void mapDrive(const TempHost& host, char letter, const std::string& hostFolder);

// Runs body in a child process and gives its exit code (255 when it ended otherwise).
int inChildProcess(const std::function<int()>& body);
// Runs body in a child process, which body ends by killing it (raise(SIGKILL)) at the
// moment it chooses, with everything it holds as it stands; true when the child died so.
bool killedInChildProcess(const std::function<void()>& body);

// Leaves the file at hostPath (links resolved) as an in-place save of newBytes over it
// leaves it when a kill comes part-way through the write into the file: the save's record
// in the state folder, and the first `written` new bytes over the old ones. The save runs
// in a child process killed at that moment; true when it was.
bool killedWritingInPlace(const std::string& hostPath, const std::string& newBytes, std::size_t written);

// While one lives, file permissions hold for the calling thread even as root: the
// capabilities that override them leave its effective set and come back at the end.
class PermissionsEnforced {
public:
    PermissionsEnforced();
    ~PermissionsEnforced();
    PermissionsEnforced(const PermissionsEnforced&) = delete;
    PermissionsEnforced& operator=(const PermissionsEnforced&) = delete;

private:
    unsigned m_dropped = 0;  // the capability bits taken away
};

}  // namespace test
