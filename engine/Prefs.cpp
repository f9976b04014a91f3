#include "engine/Prefs.h"

#include <sqlite3.h>

#include <filesystem>

#include "engine/Clock.h"
#include "engine/Log.h"

namespace eng {
namespace fs = std::filesystem;

Prefs::Prefs(const std::string& path) {
    path_ = path;
    if (path_.empty()) return;  // a plain in-process table: no SQLite at all (the simulator's workers)
    if (Open(path_)) return;
    if (path_ != ":memory:") {
        // A store we cannot read is kept for inspection, never overwritten, and the game starts fresh.
        std::error_code ec;
        std::string aside = path_ + ".corrupt-" + std::to_string(WallClock().NowTicks());
        fs::rename(path_, aside, ec);
        fs::remove(path_ + "-wal", ec);
        fs::remove(path_ + "-shm", ec);
        Log("prefs: store " + path_ + " could not be opened; moved aside to " + aside + ", starting fresh");
        if (Open(path_)) return;
        Log("prefs: store " + path_ + " still unusable; keeping preferences in memory for this run");
    }
    Open(":memory:");
}

Prefs::~Prefs() { Close(); }

bool Prefs::Open(const std::string& path) {
    Close();
    mirror_.clear();
    if (path != ":memory:") {
        std::error_code ec;
        auto dir = fs::path(path).parent_path();
        if (!dir.empty()) fs::create_directories(dir, ec);
    }
    if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
        Close();
        return false;
    }
    sqlite3_busy_timeout(db_, 2000);
    auto exec = [&](const char* sql) { return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK; };
    bool ok = exec("PRAGMA journal_mode=WAL;") && exec("PRAGMA synchronous=NORMAL;") &&
              exec("CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY, kind TEXT NOT NULL, value);") &&
              exec("CREATE TABLE IF NOT EXISTS orders (token TEXT PRIMARY KEY, product TEXT NOT NULL, "
                   "state TEXT NOT NULL);");
    sqlite3_stmt* q = nullptr;
    if (ok) ok = sqlite3_prepare_v2(db_, "SELECT key, kind, value FROM prefs;", -1, &q, nullptr) == SQLITE_OK;
    if (ok) {
        int rc;
        while ((rc = sqlite3_step(q)) == SQLITE_ROW) {
            const char* k = reinterpret_cast<const char*>(sqlite3_column_text(q, 0));
            const char* kind = reinterpret_cast<const char*>(sqlite3_column_text(q, 1));
            if (!k || !kind) continue;
            Value v;
            v.isInt = kind[0] == 'i';
            if (v.isInt) {
                v.i = sqlite3_column_int64(q, 2);
            } else {
                const unsigned char* t = sqlite3_column_text(q, 2);
                v.s = t ? std::string(reinterpret_cast<const char*>(t), sqlite3_column_bytes(q, 2)) : "";
            }
            mirror_[k] = std::move(v);
        }
        ok = rc == SQLITE_DONE;
    }
    sqlite3_finalize(q);
    if (ok)
        ok = sqlite3_prepare_v2(db_, "INSERT OR REPLACE INTO prefs (key, kind, value) VALUES (?, ?, ?);", -1,
                                &upsert_, nullptr) == SQLITE_OK;
    if (!ok) {
        Close();
        mirror_.clear();
        return false;
    }
    return true;
}

void Prefs::Close() {
    if (upsert_) sqlite3_finalize(upsert_);
    upsert_ = nullptr;
    if (db_) sqlite3_close(db_);
    db_ = nullptr;
}

void Prefs::Write(const std::string& key, const Value& v) {
    mirror_[key] = v;
    if (!upsert_) return;
    sqlite3_reset(upsert_);
    sqlite3_bind_text(upsert_, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    sqlite3_bind_text(upsert_, 2, v.isInt ? "i" : "s", 1, SQLITE_STATIC);
    if (v.isInt)
        sqlite3_bind_int64(upsert_, 3, v.i);
    else
        sqlite3_bind_text(upsert_, 3, v.s.data(), static_cast<int>(v.s.size()), SQLITE_TRANSIENT);
    if (sqlite3_step(upsert_) != SQLITE_DONE) {
        Log("prefs: could not write " + key + ": " + sqlite3_errmsg(db_));
        if (txDepth_ > 0) txFailed_ = true;
    }
    sqlite3_reset(upsert_);
}

int Prefs::GetInt(const std::string& key, int def) const {
    auto it = mirror_.find(key);
    return it != mirror_.end() && it->second.isInt ? static_cast<int>(it->second.i) : def;
}
std::int64_t Prefs::GetInt64(const std::string& key, std::int64_t def) const {
    auto it = mirror_.find(key);
    return it != mirror_.end() && it->second.isInt ? it->second.i : def;
}
std::string Prefs::GetString(const std::string& key, const std::string& def) const {
    auto it = mirror_.find(key);
    return it != mirror_.end() && !it->second.isInt ? it->second.s : def;
}
void Prefs::SetInt(const std::string& key, std::int64_t value) { Write(key, Value{true, value, {}}); }
void Prefs::SetString(const std::string& key, const std::string& value) { Write(key, Value{false, 0, value}); }
bool Prefs::HasKey(const std::string& key) const { return mirror_.count(key) != 0; }

void Prefs::DeleteKey(const std::string& key) {
    mirror_.erase(key);
    if (!db_) return;
    sqlite3_stmt* q = nullptr;
    if (sqlite3_prepare_v2(db_, "DELETE FROM prefs WHERE key = ?;", -1, &q, nullptr) == SQLITE_OK) {
        sqlite3_bind_text(q, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
        sqlite3_step(q);
    }
    sqlite3_finalize(q);
}

void Prefs::DeleteAll() {
    mirror_.clear();
    if (db_) sqlite3_exec(db_, "DELETE FROM prefs;", nullptr, nullptr, nullptr);
}

bool Prefs::Transaction(const std::function<void()>& body) {
    if (txDepth_ > 0) {
        body();
        return !txFailed_;
    }
    auto exec = [&](const char* sql) {
        return !db_ || sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
    };
    if (!exec("BEGIN IMMEDIATE;")) {
        Log(std::string("prefs: could not begin a transaction: ") + sqlite3_errmsg(db_));
        return false;
    }
    txSnapshot_ = mirror_;
    txOrdersSnapshot_ = memoryOrders_;
    txFailed_ = false;
    ++txDepth_;
    body();
    --txDepth_;
    bool ok = !txFailed_ && exec("COMMIT;");
    if (!ok) {
        if (db_) Log(std::string("prefs: transaction rolled back: ") + sqlite3_errmsg(db_));
        exec("ROLLBACK;");
        mirror_ = std::move(*txSnapshot_);
        memoryOrders_ = std::move(*txOrdersSnapshot_);
    }
    txSnapshot_.reset();
    txOrdersSnapshot_.reset();
    txFailed_ = false;
    return ok;
}

bool Prefs::PutOrder(const Order& order) {
    if (!db_) {
        for (auto& o : memoryOrders_)
            if (o.token == order.token) {
                o.state = order.state;
                return true;
            }
        memoryOrders_.push_back(order);
        return true;
    }
    sqlite3_stmt* q = nullptr;
    bool ok = sqlite3_prepare_v2(db_,
                                 "INSERT INTO orders (token, product, state) VALUES (?, ?, ?) "
                                 "ON CONFLICT(token) DO UPDATE SET state = excluded.state;",
                                 -1, &q, nullptr) == SQLITE_OK;
    if (ok) {
        sqlite3_bind_text(q, 1, order.token.data(), static_cast<int>(order.token.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(q, 2, order.product.data(), static_cast<int>(order.product.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(q, 3, order.state.data(), static_cast<int>(order.state.size()), SQLITE_TRANSIENT);
        ok = sqlite3_step(q) == SQLITE_DONE;
    }
    if (!ok) {
        Log("prefs: could not record order " + order.token + ": " + sqlite3_errmsg(db_));
        if (txDepth_ > 0) txFailed_ = true;
    }
    sqlite3_finalize(q);
    return ok;
}

std::optional<Prefs::Order> Prefs::GetOrder(const std::string& token) const {
    if (!db_) {
        for (auto& o : memoryOrders_)
            if (o.token == token) return o;
        return std::nullopt;
    }
    std::optional<Order> out;
    sqlite3_stmt* q = nullptr;
    if (sqlite3_prepare_v2(db_, "SELECT product, state FROM orders WHERE token = ?;", -1, &q, nullptr) == SQLITE_OK) {
        sqlite3_bind_text(q, 1, token.data(), static_cast<int>(token.size()), SQLITE_TRANSIENT);
        if (sqlite3_step(q) == SQLITE_ROW) {
            auto col = [&](int i) {
                const unsigned char* t = sqlite3_column_text(q, i);
                return t ? std::string(reinterpret_cast<const char*>(t), sqlite3_column_bytes(q, i)) : std::string();
            };
            out = Order{token, col(0), col(1)};
        }
    }
    sqlite3_finalize(q);
    return out;
}

std::vector<Prefs::Order> Prefs::Orders() const {
    if (!db_) return memoryOrders_;
    std::vector<Order> out;
    sqlite3_stmt* q = nullptr;
    if (sqlite3_prepare_v2(db_, "SELECT token, product, state FROM orders ORDER BY rowid;", -1, &q, nullptr) ==
        SQLITE_OK) {
        while (sqlite3_step(q) == SQLITE_ROW) {
            auto col = [&](int i) {
                const unsigned char* t = sqlite3_column_text(q, i);
                return t ? std::string(reinterpret_cast<const char*>(t), sqlite3_column_bytes(q, i)) : std::string();
            };
            out.push_back(Order{col(0), col(1), col(2)});
        }
    }
    sqlite3_finalize(q);
    return out;
}

void Prefs::Flush() {
    if (db_) sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
}
}  // namespace eng
