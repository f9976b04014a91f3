#pragma once
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace test {
// A fresh folder under /tmp for one test, removed with everything in it when the test is done.
// Declare it before any runtime that uses it, so that it outlives that runtime.
struct TempDir {
    std::filesystem::path path;
    TempDir() {
        char tmpl[] = "/tmp/dabbly-test-XXXXXX";
        const char* made = ::mkdtemp(tmpl);
        path = made ? made : std::filesystem::temp_directory_path();
    }
    ~TempDir() {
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
