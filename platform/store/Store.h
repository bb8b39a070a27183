#pragma once
// The settings store: a small key-value table on SQLite.
//
// Values live in memory; setters only mark a key dirty. flush() writes every key whose
// value changed since the last flush inside one transaction, so a crash leaves either the
// previous save or the new one on disk, never a mix.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace eng {

class Store {
public:
    using Value = std::variant<int64_t, std::string>;

    // Opens or creates the store at path. A file that is not a readable database is renamed
    // aside (its new name carries the time) and a fresh store is started; `notice` then
    // receives a one-line message that says where the old file went (and is left empty
    // otherwise).
    // Each start keeps the store as found in `<path>.bak1` (the older ones move on to .bak2
    // and .bak3, the oldest good one is dropped, never for a bad one; what is not a regular file
    // is left alone). A backup is good when it reads as a whole database holding a saved game.
    // A store that cannot be read, is missing, or holds no saved game is replaced from the
    // newest good backup, restored beside it and renamed into place, and notice names it.
    // `gameKey` is a key every save of the game writes: a store or backup without it holds no
    // saved game. Empty: any value will do.
    // A readable store in a place that cannot be written is played from: it answers as found
    // and every flush fails (persisting() stays false), and notice says so.
    // When no file can be had (locked, unreadable for a reason other than its contents, not a
    // regular file, or not even a fresh one can be created) the store lives in memory for this
    // session only: it answers and flushes as any other, nothing of it reaches a shared place,
    // and notice says why. Never null.
    static std::unique_ptr<Store> open(const std::string& path, std::string* notice, const std::string& gameKey = {});
    // Called between the steps of a restore from a backup, with the step's name. Tests end
    // the process there, to see that a start at any point afterwards gets the save back.
    static void (*restoreStep)(const char* step);
    // Closes without flushing: what was not flushed is lost, as when the game is closed.
    ~Store();
    Store(const Store&) = delete;
    Store& operator=(const Store&) = delete;

    int getInt(const std::string& key, int def) const;
    std::string getString(const std::string& key, const std::string& def) const;
    bool hasKey(const std::string& key) const;
    // The value as text whatever its kind; empty when absent (driver's store:KEY).
    std::string text(const std::string& key) const;

    void setInt(const std::string& key, int value);
    void setString(const std::string& key, const std::string& value);
    void deleteAll();

    // Writes the changes since the last flush as one transaction. False (with a message on
    // stderr) when the write failed; the in-memory values are kept so a later flush retries.
    bool flush();

    // False while what is flushed does not reach the disk: always for a store in memory, and
    // for a file from a failed flush until one gets through. The game polls it to tell the
    // player.
    bool persisting() const { return !inMemory_ && flushed_ && lasting_; }
    // Whether the file itself lasts: false in a browser while its copy in the browser's
    // database could not be written (private browsing, a full quota).
    void setLasting(bool lasting) { lasting_ = lasting; }
    bool inMemory() const { return inMemory_; }

    const std::string& path() const { return path_; }
    size_t size() const { return size_; }
    // Changes with every set and deleteAll, and differs between any two stores of a process:
    // a writer that saw the same revision after its last write knows the values it wrote are
    // still the ones held, and need not set them again.
    uint64_t revision() const { return revision_; }

private:
    // One entry per key known in memory or in the file, so that a set, which the game makes
    // for every key at each save, costs a single lookup.
    struct Entry {
        std::optional<Value> value;  // what the game sees; empty once deleted
        std::optional<Value> saved;  // what the file holds as of the last flush
        bool listed = false;         // already in dirty_
    };
    // Hashed: a save sets every key, and lookups are most of its cost. Pointers to entries
    // stay valid while others are added.
    using Entries = std::unordered_map<std::string, Entry>;
    using Slot = Entries::value_type*;

    Store() = default;
    std::string path_;
    sqlite3* db_ = nullptr;
    Entries entries_;
    std::vector<Slot> dirty_;  // entries whose value may differ from saved
    size_t size_ = 0;          // entries with a value
    bool wipe_ = false;        // deleteAll since the last flush
    uint64_t revision_ = 0;
    void changed();
    bool inMemory_ = false;
    bool flushed_ = true;  // the last flush that wrote anything succeeded
    bool lasting_ = true;

    sqlite3_stmt* begin_ = nullptr;
    sqlite3_stmt* commit_ = nullptr;
    sqlite3_stmt* rollback_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* erase_ = nullptr;
    sqlite3_stmt* eraseForeign_ = nullptr;

    static constexpr int kBackups = 3;
    std::string gameKey_;
    bool holdsGame() const;
    bool goodBackup(const std::string& name, std::string* image, std::string* why);
    bool newestGoodBackup(std::string* name, std::string* image);
    bool restore(const std::string& image, std::string* aside, std::string* why);
    void keepBackup();

    enum class Opened { Ok, Unreadable, Failed };
    bool openOnDisk(std::string* notice);
    bool openReadOnly(std::string* why);
    void openInMemory();
    Opened openFile(std::string* why);
    Opened judgeReadOnly(bool* judged, std::string* why);
    Opened judge(sqlite3* db, std::string* why);
    Opened configure(std::string* why);
    Opened prepareStatements(sqlite3* db, bool keep, std::string* why);
    Opened loadRows(std::string* why);
    static Opened failure(sqlite3* db, int rc, std::string* why);
    void closeFile(bool keepJournal);
    void put(const std::string& key, Value value);
    void list(Slot slot);
    bool writeChanges(std::string* why);
    int step(sqlite3_stmt* stmt, std::string* why);
    int bindAndStep(sqlite3_stmt* stmt, const std::string& key, const Value& value, std::string* why);
    static void bindText(sqlite3_stmt* stmt, int index, const std::string& text);
};

}  // namespace eng
