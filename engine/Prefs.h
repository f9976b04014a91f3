#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace eng {
// The key-value preference store: one SQLite file (WAL), every set written through at once.
// Integer and text values keep their kinds; reading a key as the other kind gives the default.
// Reads come from an in-memory mirror loaded at open.
// A save that can be read but not written (a read-only file or folder) is opened read-only: the game
// plays from the saved values and keeps changes in memory, and the log says once why they are not kept.
// A save that cannot be read at all is moved aside only when it is damaged and the move succeeds.
class Prefs {
public:
    // ":memory:" keeps the store in an in-memory SQLite database; an empty path keeps a plain table with
    // no database behind it (fastest; for simulations).
    explicit Prefs(const std::string& path = ":memory:");
    ~Prefs();
    Prefs(const Prefs&) = delete;
    Prefs& operator=(const Prefs&) = delete;

    int GetInt(const std::string& key, int def = 0) const {
        const std::int64_t* v = FindInt(key);
        return v ? static_cast<int>(*v) : def;
    }
    std::int64_t GetInt64(const std::string& key, std::int64_t def = 0) const {
        const std::int64_t* v = FindInt(key);
        return v ? *v : def;
    }
    // The integer stored under key; null when the key is absent or holds a text. Valid until the store
    // next changes.
    const std::int64_t* FindInt(const std::string& key) const {
        const Value* v = Find(key);
        return v && v->isInt ? &v->i : nullptr;
    }
    std::string GetString(const std::string& key, const std::string& def = "") const;
    // The text stored under key without a copy; null when the key is absent or holds an integer. Valid
    // until the store next changes.
    const std::string* FindString(const std::string& key) const;
    void SetInt(const std::string& key, std::int64_t value) {
        // Inline for the common case of the simulator's plain table: an integer entry changed in place.
        Value* v = Find(key);
        if (v && v->isInt && !upsert_) [[likely]]
            v->i = value;
        else
            SetIntAndWrite(key, value);
    }
    void SetString(const std::string& key, const std::string& value);

    // What an entry's text is made from when its owner keeps the value in another form (a table, a
    // number) and changes it far more often than anyone reads the text.
    // Sources are owned by shared pointers: the entry shares its source (see SetStringFrom).
    class TextSource : public std::enable_shared_from_this<TextSource> {
    public:
        virtual ~TextSource() = default;
        // The value's text as it is now, written over out.
        virtual void WriteText(std::string& out) const = 0;
    };
    // key's text is from now on source's; called again after every change of the source. While the
    // store takes writes (a database behind it) the text is made and written through at once, exactly
    // as SetString would. Without one (the plain table, a save that cannot be written) nothing outlives
    // the run, so the text is made only when the entry is next read: a value changed every round is then
    // written out once per read, not once per change. Every read sees the source as it is at that moment.
    // The entry shares the source until the key is set again, deleted, or rolled back.
    void SetStringFrom(const std::string& key, const TextSource& source) {
        // Inline for the plain table: the entry already reads from this source and only goes stale.
        Value* v = Find(key);
        if (v && v->source.get() == &source && !upsert_) [[likely]]
            v->stale = true;
        else
            LinkSource(key, source);
    }
    // The source key's text comes from, or null when it was set as a plain value (or rolled back since).
    const TextSource* SourceOf(const std::string& key) const {
        const Value* v = Find(key);
        return v ? v->source.get() : nullptr;
    }
    bool HasKey(const std::string& key) const;
    void DeleteKey(const std::string& key);
    void DeleteAll();
    // Checkpoints the journal into the main file.
    void Flush();
    const std::string& path() const { return path_; }

    // Runs body as one transaction: every set and every order change it makes is committed together or
    // not at all (a crash in between leaves none of them). Nested calls join the outer one. False when the
    // commit failed; the values body changed are then read back as they were before.
    bool Transaction(const std::function<void()>& body);
    bool inTransaction() const { return txDepth_ > 0; }

    // The ledger of store orders, kept in the same file as the preferences so that granting an order and
    // recording it can share one transaction. The order token is the key; DeleteAll leaves the ledger alone.
    struct Order {
        std::string token;
        std::string product;
        std::string state;
        bool operator==(const Order&) const = default;
    };
    // Inserts the order, or updates the state of the one with that token (its product is kept).
    bool PutOrder(const Order& order);
    std::optional<Order> GetOrder(const std::string& token) const;
    // Every order, oldest first.
    std::vector<Order> Orders() const;
    bool persistent() const { return db_ != nullptr && path_ != ":memory:"; }
    // True while the database takes writes (an in-memory one included).
    bool writable() const { return upsert_ != nullptr; }
    // True while changes reach the save file and so outlive the run.
    bool keepsProgress() const { return writable() && problem_.empty() && path_ != ":memory:"; }
    // Why progress is not being kept, in a few words; empty while all is well.
    const std::string& problem() const { return problem_; }

private:
    struct Value {
        bool isInt = false;
        bool stale = false;  // s is older than source: made again before it is read
        std::int64_t i = 0;
        std::string s;
        std::shared_ptr<const TextSource> source;
    };
    // v's text, made from its source first when it is stale.
    static const std::string& Text(Value& v) {
        if (v.stale) [[unlikely]]
            MakeText(v);
        return v.s;
    }
    static void MakeText(Value& v);
    enum class OpenResult { Ok, ReadOnlyFile, Failed };
    OpenResult Open(const std::string& path);
    bool OpenReadOnly();
    bool LoadMirror();
    void OpenFile();
    void KeepInMemory(const std::string& why);
    void Close();
    void SetIntAndWrite(const std::string& key, std::int64_t value);
    void LinkSource(const std::string& key, const TextSource& source);
    // Writes the mirror's value of key through to the database.
    void Write(const std::string& key, const Value& v);
    std::string path_;
    std::string problem_;
    int lastOpenError_ = 0;   // SQLite's code of the last failed open
    int lastSystemError_ = 0; // and the system's error behind it, when there was one
    bool writeFailureLogged_ = false;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    std::unordered_map<std::string, Value> mirror_;
    // The mirror's entries found lately, by the address of the key text they were asked for with: the game
    // asks with the same few key constants thousands of times a second, and a hit skips hashing the text
    // and the bucket search. A hit is checked against the entry's own key, so another text at a reused
    // address is only a miss. Entries keep their places as others are added; whatever removes or replaces
    // entries forgets all of them (ForgetFound).
    struct Found {
        const std::string* asked = nullptr;
        std::pair<const std::string, Value>* entry = nullptr;
    };
    static constexpr std::size_t kFoundSlots = 64;
    mutable Found found_[kFoundSlots];
    Found& FoundSlot(const std::string& key) const {
        const auto at = reinterpret_cast<std::uintptr_t>(&key);
        return found_[((at >> 3) ^ (at >> 9)) % kFoundSlots];
    }
    // The mirror's value of key, or null. Inline: every store read of the game comes through here.
    Value* Find(const std::string& key) const {
        const Found& slot = FoundSlot(key);
        if (slot.asked == &key && slot.entry->first == key) [[likely]]
            return &slot.entry->second;
        return FindAndRemember(key);
    }
    Value* FindAndRemember(const std::string& key) const;
    // The mirror's value of key, made (empty) when absent.
    Value& Entry(const std::string& key);
    void ForgetFound() const;
    void ClearMirror();
    std::optional<std::unordered_map<std::string, Value>> txSnapshot_;
    int txDepth_ = 0;
    bool txFailed_ = false;
    // Without a database (the simulator's plain table) the ledger lives here.
    std::vector<Order> memoryOrders_;
    std::optional<std::vector<Order>> txOrdersSnapshot_;
};
}  // namespace eng
