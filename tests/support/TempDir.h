#pragma once
#include <cstdlib>
#include <string>

#include <unistd.h>

/// A fresh directory under /tmp, removed with everything in it when the
/// object goes.
class TempDir {
public:
    TempDir() {
        char pattern[] = "/tmp/fletchway-test-XXXXXX";
        const char* made = ::mkdtemp(pattern);
        _path = made ? made : "";
    }
    ~TempDir() {
        if (!_path.empty()) {
            std::string cmd = "rm -rf '" + _path + "'";
            [[maybe_unused]] int rc = std::system(cmd.c_str());
        }
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& path() const { return _path; }
    std::string operator/(const std::string& name) const { return _path + "/" + name; }

private:
    std::string _path;
};
