#include "platform/win/accel.h"

#include <cstdint>
#include <map>
#include <vector>

namespace host {
namespace {

constexpr BYTE kModifierFlags = FSHIFT | FCONTROL | FALT;

std::map<std::uintptr_t, std::vector<AccelResource>>& tables() {
    static std::map<std::uintptr_t, std::vector<AccelResource>> loaded;
    return loaded;
}
std::uintptr_t g_nextTable = 1;

bool isKeyDown(UINT message) { return message == WM_KEYDOWN || message == WM_SYSKEYDOWN; }
bool isCharacter(UINT message) { return message == WM_CHAR || message == WM_SYSCHAR; }

bool matches(const AccelResource& entry, UINT message, WPARAM key, KeyModifiers modifiers) {
    if (entry.key != key) return false;
    if (entry.flags & FVIRTKEY) {
        BYTE held = (modifiers.shift ? FSHIFT : 0) | (modifiers.control ? FCONTROL : 0) |
                    (modifiers.alt ? FALT : 0);
        return isKeyDown(message) && (entry.flags & kModifierFlags) == held;
    }
    // A character entry matches the character typed; only Alt counts with it.
    return isCharacter(message) && ((entry.flags & FALT) != 0) == modifiers.alt;
}

}  // namespace

std::optional<WORD> findAccelerator(HACCEL table, UINT message, WPARAM key, KeyModifiers modifiers) {
    auto it = tables().find(reinterpret_cast<std::uintptr_t>(table));
    if (it == tables().end()) return std::nullopt;
    for (const AccelResource& entry : it->second) {
        if (matches(entry, message, key, modifiers)) return entry.cmd;
    }
    return std::nullopt;
}

}  // namespace host

HACCEL CreateAcceleratorTable(const AccelResource* entries, int count) {
    if (entries == nullptr || count <= 0) return nullptr;
    std::vector<AccelResource> table;
    for (int i = 0; i < count; ++i) {
        table.push_back(entries[i]);
        if (entries[i].flags & ACCEL_END) break;
    }
    std::uintptr_t handle = host::g_nextTable++;
    host::tables().emplace(handle, std::move(table));
    return reinterpret_cast<HACCEL>(handle);
}
