#include "tests/support/temp_host.h"

#include "platform/win/kernel/dos.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace test {
namespace {

namespace fs = std::filesystem;

constexpr const char* kVariables[5] = {"HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_RUNTIME_DIR", "XDG_STATE_HOME"};

}  // namespace

TempHost::TempHost() {
    std::string pattern = (fs::temp_directory_path() / "velmora-test-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    m_root = fs::canonical(pattern).string();
    m_oldCwd = fs::current_path().string();
    const std::string dirs[5] = {home(), config(), cache(), runtime(), state()};
    for (int i = 0; i < 5; ++i) {
        const char* old = std::getenv(kVariables[i]);
        m_saved[i] = {kVariables[i], old != nullptr, old ? old : ""};
        fs::create_directories(dirs[i]);
        setenv(kVariables[i], dirs[i].c_str(), 1);
    }
    fs::permissions(runtime(), fs::perms::owner_all);
    kernel::resetDosState();
}

TempHost::~TempHost() {
    std::error_code ec;
    fs::current_path(m_oldCwd, ec);
    for (const auto& saved : m_saved) {
        if (saved.set) {
            setenv(saved.name, saved.value.c_str(), 1);
        } else {
            unsetenv(saved.name);
        }
    }
    kernel::resetDosState();
    // Read-only files and folders made by a test must not stop the clean-up.
    for (auto it = fs::recursive_directory_iterator(m_root, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        if (!it->is_symlink()) fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
    }
    fs::remove_all(m_root, ec);
}

std::string TempHost::makeDir(const std::string& relative) const {
    std::string path = m_root + "/" + relative;
    fs::create_directories(path);
    return path;
}

std::string TempHost::writeFile(const std::string& relative, const std::string& bytes) const {
    std::string path = m_root + "/" + relative;
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
}

std::string TempHost::readFile(const std::string& relative) const {
    std::ifstream in(m_root + "/" + relative, std::ios::binary);
    if (!in) return "<missing>";
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

void TempHost::enter(const std::string& hostDir) const { fs::current_path(hostDir); }

}  // namespace test
