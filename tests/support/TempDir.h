#pragma once
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

namespace test {
// A fresh folder under the system's temporary folder for one test, removed with everything in it when
// the test is done. Declare it before any runtime that uses it, so that it outlives that runtime.
// When no fresh folder can be made the test fails at once: falling back to a shared folder would have
// the destructor wipe it.
struct TempDir {
    std::filesystem::path path;
    TempDir() {
        std::error_code ec;
        auto base = std::filesystem::temp_directory_path(ec);
        std::string tmpl = (base / "dabbly-test-XXXXXX").string();
        if (ec || !::mkdtemp(tmpl.data())) {
            std::string why = "could not make a temporary folder in '" + base.string() +
                              "': " + (ec ? ec.message() : std::strerror(errno));
            ADD_FAILURE() << why;
            throw std::runtime_error(why);  // ends the test before it touches a folder it does not own
        }
        path = tmpl;
    }
    ~TempDir() {
        if (path.empty()) return;
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    // Writes a file at a path inside the folder (making its folders); its full path.
    std::filesystem::path Write(const std::string& rel, const std::string& bytes) const {
        auto file = path / rel;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << bytes;
        return file;
    }
    std::string File(const std::string& rel) const { return (path / rel).string(); }
};
}  // namespace test
