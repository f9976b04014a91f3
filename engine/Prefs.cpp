#include "engine/Prefs.h"

#include <sqlite3.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "engine/Clock.h"
#include "engine/Log.h"
#include "engine/PercentEncode.h"

namespace eng {
namespace fs = std::filesystem;

namespace {
// "Permission denied" -> "permission denied", to sit inside a sentence.
std::string Reason(int systemError, const std::string& fallback) {
    std::string r = systemError ? std::strerror(systemError) : fallback;
    if (!r.empty()) r[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(r[0])));
    return r;
}

// The system's reason nothing can be made in a folder, or 0 when something can (tried with a file that is
// removed at once).
int FolderWriteError(const fs::path& dir) {
    fs::path probe = dir / (".write-check-" + std::to_string(WallClock().NowTicks()));
    errno = 0;
    if (std::FILE* f = std::fopen(probe.string().c_str(), "wb")) {
        std::fclose(f);
        std::error_code ec;
        fs::remove(probe, ec);
        return 0;
    }
    return errno ? errno : EACCES;
}

// The system's reason a file cannot be opened for writing, or 0 when it can.
int WriteError(const std::string& path) {
    errno = 0;
    if (std::FILE* f = std::fopen(path.c_str(), "r+b")) {
        std::fclose(f);
        return 0;
    }
    return errno ? errno : EACCES;
}
}  // namespace

Prefs::Prefs(const std::string& path) {
    path_ = path;
    if (path_.empty()) return;  // a plain in-process table: no SQLite at all (the simulator's workers)
    if (path_ == ":memory:") {
        Open(path_);
        return;
    }
    OpenFile();
}

void Prefs::OpenFile() {
    std::error_code ec;
    const fs::path dir = fs::path(path_).parent_path();
    if (!dir.empty()) {
        if (fs::exists(dir, ec) && !fs::is_directory(dir, ec)) {
            KeepInMemory("the data folder " + dir.string() + " is not a folder");
            return;
        }
        fs::create_directories(dir, ec);
        if (ec) {
            KeepInMemory("the data folder " + dir.string() + " cannot be made (" + Reason(0, ec.message()) + ")");
            return;
        }
    }
    if (fs::is_directory(path_, ec)) {
        KeepInMemory("the save " + path_ + " is a folder, not a file");
        return;
    }

    OpenResult opened = Open(path_);
    if (opened == OpenResult::Ok) return;
    const int openError = lastOpenError_, openSystemError = lastSystemError_;
    lastOpenError_ = 0;
    const bool exists = fs::exists(path_, ec);
    if (exists && OpenReadOnly()) {
        // A readable save is never replaced by defaults: play from it and say why nothing sticks.
        std::string why;
        if (int e = WriteError(path_))
            why = Reason(e, "");
        else if (int f = FolderWriteError(dir.empty() ? fs::path(".") : dir))
            why = "its folder: " + Reason(f, "");
        else
            why = Reason(openSystemError, opened == OpenResult::ReadOnlyFile ? "read-only" : "locked");
        problem_ = "the save " + path_ + " can be read but not written (" + why + ")";
        Log("prefs: " + problem_ + "; playing from the saved values, but progress will not be kept");
        return;
    }
    if (!exists) {
        int f = FolderWriteError(dir.empty() ? fs::path(".") : dir);
        KeepInMemory("the save " + path_ + " cannot be made (" + Reason(f ? f : openSystemError, "unknown") + ")");
        return;
    }
    if (std::FILE* f = std::fopen(path_.c_str(), "rb")) {
        std::fclose(f);
    } else {
        KeepInMemory("the save " + path_ + " cannot be read (" + Reason(errno, "unreadable") + ")");
        return;
    }
    // Readable bytes that are no store we can read: damaged. Kept for inspection, never overwritten.
    const int code = lastOpenError_ ? lastOpenError_ : openError;
    const std::string what = code ? sqlite3_errstr(code) : "unreadable";
    std::string aside = path_ + ".corrupt-" + std::to_string(WallClock().NowTicks());
    fs::rename(path_, aside, ec);
    if (ec) {
        KeepInMemory("the save " + path_ + " is damaged (" + what + ") and could not be moved aside (" +
                     Reason(0, ec.message()) + ")");
        return;
    }
    fs::remove(path_ + "-wal", ec);
    fs::remove(path_ + "-shm", ec);
    Log("prefs: store " + path_ + " could not be read (" + what + "); moved aside to " + aside + ", starting fresh");
    if (Open(path_) == OpenResult::Ok) return;
    KeepInMemory("the new save " + path_ + " cannot be made (" + Reason(lastSystemError_, "unknown") + ")");
}

Prefs::~Prefs() { Close(); }

void Prefs::KeepInMemory(const std::string& why) {
    problem_ = why;
    Log("prefs: " + why + "; progress will not be kept this run");
    Open(":memory:");
}

Prefs::OpenResult Prefs::Open(const std::string& path) {
    Close();
    ClearMirror();
    lastOpenError_ = lastSystemError_ = 0;
    auto fail = [&](int rc) {
        lastOpenError_ = rc ? rc : SQLITE_ERROR;
        lastSystemError_ = db_ ? sqlite3_system_errno(db_) : 0;
        Close();
        ClearMirror();
        return OpenResult::Failed;
    };
    int rc = sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) return fail(rc);
    // SQLite quietly opens a file it may not write read-only; every write would then fail.
    if (sqlite3_db_readonly(db_, "main") == 1) {
        Close();
        return OpenResult::ReadOnlyFile;
    }
    sqlite3_busy_timeout(db_, 2000);
    for (const char* sql : {"PRAGMA journal_mode=WAL;", "PRAGMA synchronous=NORMAL;",
                            "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY, kind TEXT NOT NULL, value);",
                            "CREATE TABLE IF NOT EXISTS orders (token TEXT PRIMARY KEY, product TEXT NOT NULL, "
                            "state TEXT NOT NULL);"}) {
        rc = sqlite3_exec(db_, sql, nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) return fail(rc);
    }
    if (!LoadMirror()) return fail(sqlite3_errcode(db_));
    rc = sqlite3_prepare_v2(db_, "INSERT OR REPLACE INTO prefs (key, kind, value) VALUES (?, ?, ?);", -1, &upsert_,
                            nullptr);
    if (rc != SQLITE_OK) return fail(rc);
    return OpenResult::Ok;
}

bool Prefs::OpenReadOnly() {
    // Without write access to the folder no "-shm" can be made: a plain read-only open works when the
    // journal's files are there, an immutable one reads the main file when they are not.
    for (const char* mode : {"mode=ro", "immutable=1"}) {
        Close();
        ClearMirror();
        std::string uri = "file:" + PercentEncode(path_, "/") + "?" + mode;
        if (sqlite3_open_v2(uri.c_str(), &db_, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) == SQLITE_OK) {
            sqlite3_busy_timeout(db_, 2000);
            if (LoadMirror()) return true;
        }
        if (db_) lastOpenError_ = sqlite3_errcode(db_);
    }
    Close();
    ClearMirror();
    return false;
}

bool Prefs::LoadMirror() {
    sqlite3_stmt* q = nullptr;
    // A store made by the game always has the table; a read-only one that lacks it is simply empty.
    if (sqlite3_prepare_v2(db_, "SELECT count(*) FROM sqlite_master WHERE type='table' AND name='prefs';", -1, &q,
                           nullptr) != SQLITE_OK)
        return false;
    int rc = sqlite3_step(q);
    const bool hasTable = rc == SQLITE_ROW && sqlite3_column_int(q, 0) > 0;
    sqlite3_finalize(q);
    q = nullptr;
    if (rc != SQLITE_ROW) return false;  // not a database we can read
    if (!hasTable) return true;
    if (sqlite3_prepare_v2(db_, "SELECT key, kind, value FROM prefs;", -1, &q, nullptr) != SQLITE_OK) return false;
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
    sqlite3_finalize(q);
    return rc == SQLITE_DONE;
}

void Prefs::Close() {
    if (upsert_) sqlite3_finalize(upsert_);
    upsert_ = nullptr;
    if (db_) sqlite3_close(db_);
    db_ = nullptr;
}

void Prefs::Write(const std::string& key, const Value& v) {
    if (!upsert_) return;
    sqlite3_reset(upsert_);
    sqlite3_bind_text(upsert_, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    sqlite3_bind_text(upsert_, 2, v.isInt ? "i" : "s", 1, SQLITE_STATIC);
    if (v.isInt)
        sqlite3_bind_int64(upsert_, 3, v.i);
    else
        sqlite3_bind_text(upsert_, 3, v.s.data(), static_cast<int>(v.s.size()), SQLITE_TRANSIENT);
    if (sqlite3_step(upsert_) != SQLITE_DONE) {
        if (txDepth_ > 0) txFailed_ = true;
        if (!writeFailureLogged_) {
            // Once: a full disk or a save made read-only behind our back fails every write alike.
            writeFailureLogged_ = true;
            Log("prefs: could not write " + key + " (" + sqlite3_errmsg(db_) + "); changes may not be kept");
        }
    }
    sqlite3_reset(upsert_);
}

Prefs::Value* Prefs::FindAndRemember(const std::string& key) const {
    auto it = const_cast<std::unordered_map<std::string, Value>&>(mirror_).find(key);
    if (it == mirror_.end()) return nullptr;
    FoundSlot(key) = {&key, &*it};
    return &it->second;
}

void Prefs::MakeText(Value& v) {
    v.source->WriteText(v.s);
    v.stale = false;
}

Prefs::Value& Prefs::Entry(const std::string& key) {
    if (Value* v = Find(key)) return *v;
    auto& entry = *mirror_.try_emplace(key).first;
    FoundSlot(key) = {&key, &entry};
    return entry.second;
}

void Prefs::ForgetFound() const {
    for (Found& slot : found_) slot = {};
}

void Prefs::ClearMirror() {
    mirror_.clear();
    ForgetFound();
}

std::string Prefs::GetString(const std::string& key, const std::string& def) const {
    Value* v = Find(key);
    return v && !v->isInt ? Text(*v) : def;
}
// The mirror's entry is changed in place: a text rewritten often (the jackpot table, every round) keeps
// its buffer instead of a new one per write.
// An integer entry never holds a text or a source, so SetInt's inline path has nothing else to clear.
void Prefs::SetIntAndWrite(const std::string& key, std::int64_t value) {
    Value& v = Entry(key);
    v.isInt = true;
    v.stale = false;
    v.i = value;
    v.s.clear();
    v.source.reset();
    Write(key, v);
}
void Prefs::SetString(const std::string& key, const std::string& value) {
    Value& v = Entry(key);
    v.isInt = false;
    v.stale = false;
    v.i = 0;
    v.s.assign(value);
    v.source.reset();
    Write(key, v);
}
void Prefs::LinkSource(const std::string& key, const TextSource& source) {
    Value& v = Entry(key);
    v.isInt = false;
    v.i = 0;
    if (v.source.get() != &source) v.source = source.shared_from_this();
    v.stale = true;
    if (!writable()) return;  // nothing to write through to: made when read
    MakeText(v);
    Write(key, v);
}
const std::string* Prefs::FindString(const std::string& key) const {
    Value* v = Find(key);
    return v && !v->isInt ? &Text(*v) : nullptr;
}
bool Prefs::HasKey(const std::string& key) const { return Find(key) != nullptr; }

void Prefs::DeleteKey(const std::string& key) {
    mirror_.erase(key);
    ForgetFound();
    if (!writable()) return;
    sqlite3_stmt* q = nullptr;
    if (sqlite3_prepare_v2(db_, "DELETE FROM prefs WHERE key = ?;", -1, &q, nullptr) == SQLITE_OK) {
        sqlite3_bind_text(q, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
        sqlite3_step(q);
    }
    sqlite3_finalize(q);
}

void Prefs::DeleteAll() {
    ClearMirror();
    if (writable()) sqlite3_exec(db_, "DELETE FROM prefs;", nullptr, nullptr, nullptr);
}

bool Prefs::Transaction(const std::function<void()>& body) {
    if (txDepth_ > 0) {
        body();
        return !txFailed_;
    }
    auto exec = [&](const char* sql) {
        return !writable() || sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
    };
    if (!exec("BEGIN IMMEDIATE;")) {
        Log(std::string("prefs: could not begin a transaction: ") + sqlite3_errmsg(db_));
        return false;
    }
    // The snapshot holds every text as it stands now, so a rollback brings back the texts themselves.
    for (auto& [key, v] : mirror_) Text(v);
    txSnapshot_ = mirror_;
    txOrdersSnapshot_ = memoryOrders_;
    txFailed_ = false;
    ++txDepth_;
    body();
    --txDepth_;
    bool ok = !txFailed_ && exec("COMMIT;");
    if (!ok) {
        if (writable()) Log(std::string("prefs: transaction rolled back: ") + sqlite3_errmsg(db_));
        exec("ROLLBACK;");
        mirror_ = std::move(*txSnapshot_);
        // The sources have moved on since: the entries keep the texts from before as plain values.
        for (auto& [key, v] : mirror_) v.source.reset();
        ForgetFound();
        memoryOrders_ = std::move(*txOrdersSnapshot_);
    }
    txSnapshot_.reset();
    txOrdersSnapshot_.reset();
    txFailed_ = false;
    return ok;
}

bool Prefs::PutOrder(const Order& order) {
    if (!writable()) {  // in memory, or a read-only save: the ledger of this run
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
    for (auto& o : memoryOrders_)  // this run's orders first (all of them when there is no database)
        if (o.token == token) return o;
    if (!db_) return std::nullopt;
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
    out.insert(out.end(), memoryOrders_.begin(), memoryOrders_.end());  // a read-only save's new ones
    return out;
}

void Prefs::Flush() {
    if (writable()) sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
}
}  // namespace eng
