// The DOS attributes that host files stand for. DOS kept read-only as a mark on the file
// that bound every program alike; the host's nearest equivalent is its mode bits.
#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <optional>
#include <vector>

namespace kernel {

// Who this process is, as the attributes are judged: taken once (and the groups only when
// a file's group is not the process's own), so that a listing asks the host once.
class FileUser {
public:
    bool inGroup(gid_t gid);
    uid_t uid() const { return m_uid; }

private:
    uid_t m_uid = geteuid();
    gid_t m_gid = getegid();
    std::optional<std::vector<gid_t>> m_groups;
};

// Read-only: the file's mode gives this user (as its owner, a member of its group, or
// anyone else) no write permission. Root is no exception, though the host would let it
// write: a 0444 file is read-only to every user, as the attribute was.
bool isReadOnly(const struct stat& st, FileUser& user);
bool isReadOnly(const struct stat& st);

}  // namespace kernel
