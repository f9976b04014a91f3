#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>

struct sqlite3;
struct sqlite3_stmt;

namespace eng {
// The key-value preference store: one SQLite file (WAL), every set written through at once.
// Integer and text values keep their kinds; reading a key as the other kind gives the default.
// Reads come from an in-memory mirror loaded at open.
class Prefs {
public:
    // ":memory:" keeps the store in an in-memory SQLite database; an empty path keeps a plain table with
    // no database behind it (fastest; for simulations).
    explicit Prefs(const std::string& path = ":memory:");
    ~Prefs();
    Prefs(const Prefs&) = delete;
    Prefs& operator=(const Prefs&) = delete;

    int GetInt(const std::string& key, int def = 0) const;
    std::int64_t GetInt64(const std::string& key, std::int64_t def = 0) const;
    std::string GetString(const std::string& key, const std::string& def = "") const;
    void SetInt(const std::string& key, std::int64_t value);
    void SetString(const std::string& key, const std::string& value);
    bool HasKey(const std::string& key) const;
    void DeleteKey(const std::string& key);
    void DeleteAll();
    // Checkpoints the journal into the main file.
    void Flush();
    const std::string& path() const { return path_; }
    bool persistent() const { return db_ != nullptr && path_ != ":memory:"; }

private:
    struct Value {
        bool isInt = false;
        std::int64_t i = 0;
        std::string s;
    };
    bool Open(const std::string& path);
    void Close();
    void Write(const std::string& key, const Value& v);
    std::string path_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    std::unordered_map<std::string, Value> mirror_;
};
}  // namespace eng
