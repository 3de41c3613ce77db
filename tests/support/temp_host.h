// A throw-away host for a test: a temporary folder with its own home, config, cache,
// runtime and state folders, which HOME and the XDG variables point at while it lives. The DOS
// state is forgotten on the way in and out, so each test starts like a new process.
#pragma once

#include <string>

namespace test {

class TempHost {
public:
    TempHost();
    ~TempHost();
    TempHost(const TempHost&) = delete;
    TempHost& operator=(const TempHost&) = delete;

    const std::string& root() const { return m_root; }
    std::string home() const { return m_root + "/home"; }
    std::string config() const { return m_root + "/config"; }
    std::string cache() const { return m_root + "/cache"; }
    std::string runtime() const { return m_root + "/runtime"; }
    std::string state() const { return m_root + "/state"; }

    // Creates a folder (with its parents) below the root; returns its full path.
    std::string makeDir(const std::string& relative) const;
    // Writes a file below the root (creating its folder); returns its full path.
    std::string writeFile(const std::string& relative, const std::string& bytes) const;
    // The bytes of a file below the root, or "<missing>".
    std::string readFile(const std::string& relative) const;
    // Makes a host folder the working directory until the host goes away.
    void enter(const std::string& hostDir) const;

private:
    std::string m_root;
    std::string m_oldCwd;
    struct Saved {
        const char* name;
        bool set;
        std::string value;
    };
    Saved m_saved[5];
};

}  // namespace test
