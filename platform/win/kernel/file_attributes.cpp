/*
 * Judges read-only by one set of mode bits, the owner's, else the group's, else the others', so
 * 0466 is read-only to its owner.
 */
#include "platform/win/kernel/file_attributes.h"

#include <unistd.h>

#include <algorithm>

namespace kernel {

bool FileUser::inGroup(gid_t gid) {
    if (gid == m_gid) return true;
    if (!m_groups) {
        // The first call only counts the groups; a failure leaves an empty list, which is not
        // asked for again.
        int n = getgroups(0, nullptr);
        m_groups.emplace(static_cast<std::size_t>(n > 0 ? n : 0));
        n = getgroups(n, m_groups->data());
        m_groups->resize(static_cast<std::size_t>(n > 0 ? n : 0));
    }
    return std::find(m_groups->begin(), m_groups->end(), gid) != m_groups->end();
}

bool isReadOnly(const struct stat& st, FileUser& user) {
    if (st.st_uid == user.uid()) return !(st.st_mode & S_IWUSR);
    return !(st.st_mode & (user.inGroup(st.st_gid) ? S_IWGRP : S_IWOTH));
}

bool isReadOnly(const struct stat& st) {
    FileUser user;
    return isReadOnly(st, user);
}

}  // namespace kernel
