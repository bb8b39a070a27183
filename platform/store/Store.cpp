#include "platform/store/Store.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <iostream>

namespace eng {
namespace {

namespace fs = std::filesystem;

// Only these say the bytes themselves are bad. Locks, I/O errors and permissions say nothing
// about the contents, and moving a good save aside for them would lose the player's progress.
bool isUnreadable(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT || primary == SQLITE_FORMAT;
}

// A statement that lives only for one look at the file during open.
class Query {
public:
    Query(sqlite3* db, const char* sql) { rc_ = sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr); }
    ~Query() { sqlite3_finalize(stmt_); }
    Query(const Query&) = delete;
    Query& operator=(const Query&) = delete;
    int prepared() const { return rc_; }
    sqlite3_stmt* get() const { return stmt_; }

private:
    sqlite3_stmt* stmt_ = nullptr;
    int rc_ = SQLITE_OK;
};

std::string columnText(sqlite3_stmt* stmt, int col) {
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt, col));
    return p ? std::string(p, static_cast<size_t>(sqlite3_column_bytes(stmt, col))) : std::string();
}

std::string upper(std::string s) {
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// The value column must keep whatever is bound to it: with a declared type such as INTEGER
// or TEXT, SQLite would turn "999999999999999999" into a number or 7 into "7" on the way in.
bool keepsValuesAsGiven(const std::string& declared) {
    const std::string t = upper(declared);
    for (const char* other : {"INT", "CHAR", "CLOB", "TEXT", "REAL", "FLOA", "DOUB"})
        if (t.find(other) != std::string::npos) return false;
    return t.empty() || t.find("BLOB") != std::string::npos;
}

// Something occupies the name (a file, a dangling link, or we cannot even tell).
bool nameTaken(const std::string& p) {
    struct stat st;
    return lstat(p.c_str(), &st) == 0 || errno != ENOENT;
}

bool renameNoReplace(const std::string& from, const std::string& to) {
    if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
    if (errno != EINVAL && errno != ENOSYS) return false;
    // The file system cannot refuse to replace; the name was checked free just before.
    return std::rename(from.c_str(), to.c_str()) == 0;
}

// SQLite reads a name that begins with "file:" as a URI with options of its own, and
// ":memory:" as no file at all; handing a relative path over from "./" keeps a store path a
// plain path, whatever the player's command line says.
std::string sqliteName(const std::string& path) {
    return !path.empty() && path[0] == '/' ? path : "./" + path;
}

// A connection with the settings every look at the store uses; null (and why) on failure.
sqlite3* connect(const std::string& path, int flags, std::string* why) {
    sqlite3* db = nullptr;
    const int rc = sqlite3_open_v2(sqliteName(path).c_str(), &db, flags, nullptr);
    if (rc != SQLITE_OK) {
        *why = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
        sqlite3_close_v2(db);
        return nullptr;
    }
    sqlite3_extended_result_codes(db, 1);
    // Nothing else should hold the file; a short wait rides out a stray reader without
    // stalling a save for seconds.
    sqlite3_busy_timeout(db, 200);
    return db;
}

const char* const kCompanions[] = {"-wal", "-shm", "-journal"};

// Moves the unreadable file and its journal files to `<path>.corrupt-<stamp>[-n]`. The
// journals go with it: left behind, SQLite would replay them into the fresh store.
bool moveAside(const std::string& path, std::string* aside, std::string* why) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    const std::string base = path + ".corrupt-" + stamp;

    for (int n = 1; n <= 1000; ++n) {
        const std::string candidate = n == 1 ? base : base + "-" + std::to_string(n);
        bool free = !nameTaken(candidate);
        for (const char* suffix : kCompanions) free = free && !nameTaken(candidate + suffix);
        if (!free) continue;
        if (!renameNoReplace(path, candidate)) {
            if (errno == EEXIST) continue;
            *why = std::strerror(errno);
            return false;
        }
        for (const char* suffix : kCompanions) {
            const std::string from = path + suffix;
            if (!nameTaken(from)) continue;
            if (!renameNoReplace(from, candidate + suffix)) {
                *why = std::string("moved the file to ") + candidate + " but not its " + suffix +
                       " file: " + std::strerror(errno);
                return false;
            }
        }
        *aside = candidate;
        return true;
    }
    *why = "no free name beside it";
    return false;
}

// Copies a whole database with SQLite's backup interface, which reads a consistent snapshot
// even of a store in write-ahead-log mode. The copy keeps no log of its own: one file, so
// it can be moved, kept and restored as it is.
bool copyDatabase(sqlite3* from, const std::string& to, std::string* why) {
    sqlite3* dest = connect(to, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, why);
    if (!dest) return false;
    sqlite3_backup* backup = sqlite3_backup_init(dest, "main", from, "main");
    int rc = SQLITE_ERROR;
    if (backup) {
        rc = sqlite3_backup_step(backup, -1);
        sqlite3_backup_finish(backup);
    }
    const bool copied = rc == SQLITE_DONE;
    if (!copied) *why = sqlite3_errmsg(dest);
    const bool single =
        copied && sqlite3_exec(dest, "PRAGMA journal_mode=DELETE", nullptr, nullptr, nullptr) == SQLITE_OK;
    if (copied && !single) *why = sqlite3_errmsg(dest);
    sqlite3_close_v2(dest);
    return single;
}

std::string backupName(const std::string& path, int n) {
    return path + ".bak" + std::to_string(n);
}

}  // namespace

std::unique_ptr<Store> Store::open(const std::string& path, std::string* notice) {
    std::unique_ptr<Store> store(new Store());
    store->path_ = path;
    std::string said;
    if (!store->openOnDisk(&said)) {
        // A fallback file would be a name others can predict and the next session would load
        // it again; a session without a file keeps nothing anywhere.
        store->openInMemory();
        said += " Progress is kept in memory for this session only and will not be saved.";
    }
    if (notice) *notice = said;
    return store;
}

bool Store::openOnDisk(std::string* notice) {
    const fs::path parent = fs::path(path_).parent_path();
    std::error_code ec;
    if (!parent.empty() && !fs::exists(parent, ec)) {
        fs::create_directories(parent, ec);
        if (ec) {
            *notice = "Cannot create the folder " + parent.string() + " for the settings store: " + ec.message() + ".";
            return false;
        }
    }

    std::string why;
    const Opened result = openFile(&why);
    if (result == Opened::Ok) {
        keepBackup();
        return true;
    }
    closeFile(true);
    if (result == Opened::Failed) {
        *notice = "Cannot open the settings store " + path_ + ": " + why + ".";
        return false;
    }

    std::string aside, moveWhy;
    if (!moveAside(path_, &aside, &moveWhy)) {
        *notice = "The settings store " + path_ + " cannot be read (" + why +
                  ") and could not be moved aside: " + moveWhy + ".";
        return false;
    }
    const std::string restoredFrom = restoreFromBackup();
    *notice = "The settings store " + path_ + " could not be read (" + why + "). It was moved to " + aside +
              (restoredFrom.empty() ? std::string(" and a new, empty store was started.")
                                    : " and the store was restored from its backup " + restoredFrom + ".");
    std::string freshWhy;
    if (openFile(&freshWhy) != Opened::Ok) {
        closeFile(false);
        *notice += " The new store could not be created either: " + freshWhy + ".";
        return false;
    }
    return true;
}

// At each start, before the game writes anything, the store as found becomes the newest of
// three backups. An empty store is not worth a place: it would push out a real one.
void Store::keepBackup() {
    if (size_ == 0) return;
    const std::string fresh = path_ + ".bak-new";
    std::error_code ec;
    fs::remove(fresh, ec);
    std::string why;
    if (!copyDatabase(db_, fresh, &why)) {
        fs::remove(fresh, ec);
        std::cerr << "store: no backup of " << path_ << " could be made: " << why << "\n";
        return;
    }
    for (int n = kBackups - 1; n >= 1; --n) {
        const std::string older = backupName(path_, n);
        if (nameTaken(older) && std::rename(older.c_str(), backupName(path_, n + 1).c_str()) != 0)
            std::cerr << "store: cannot move the backup " << older << ": " << std::strerror(errno) << "\n";
    }
    if (std::rename(fresh.c_str(), backupName(path_, 1).c_str()) != 0)
        std::cerr << "store: cannot keep the backup " << backupName(path_, 1) << ": " << std::strerror(errno) << "\n";
}

// Puts the newest backup that reads as a good store in the place of the store (which was
// moved aside); the backup itself stays where it is. Returns its name, or empty when none would do.
std::string Store::restoreFromBackup() {
    for (int n = 1; n <= kBackups; ++n) {
        const std::string name = backupName(path_, n);
        if (!nameTaken(name)) continue;
        std::string why;
        sqlite3* db = connect(name, SQLITE_OPEN_READONLY, &why);
        const bool good = db && judge(db, &why) == Opened::Ok;
        const bool restored = good && copyDatabase(db, path_, &why);
        sqlite3_close_v2(db);
        if (restored) return name;
        if (good) {
            // A half-made copy must not pass for the store.
            std::error_code ec;
            fs::remove(path_, ec);
        }
    }
    return std::string();
}

void Store::openInMemory() {
    closeFile(false);
    inMemory_ = true;
    std::string why;
    db_ = connect(":memory:", SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_MEMORY, &why);
    if (db_ && configure(&why) == Opened::Ok && prepareStatements(db_, true, &why) == Opened::Ok) return;
    // Only a lack of memory gets here. The values still answer; every flush reports failure.
    std::cerr << "store: not even a store in memory can be had: " << why << "\n";
    closeFile(false);
}

Store::~Store() {
    closeFile(false);
}

void Store::closeFile(bool keepJournal) {
    for (sqlite3_stmt** s : {&begin_, &commit_, &rollback_, &upsert_, &erase_, &eraseForeign_}) {
        sqlite3_finalize(*s);
        *s = nullptr;
    }
    if (db_) {
        // A file about to be moved aside keeps its write-ahead log as it was found: folding
        // the log into it on close would change the very bytes we mean to keep.
        if (keepJournal) sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        sqlite3_close_v2(db_);
        db_ = nullptr;
    }
    entries_.clear();
    dirty_.clear();
    size_ = 0;
    wipe_ = false;
}

Store::Opened Store::failure(sqlite3* db, int rc, std::string* why) {
    *why = sqlite3_errmsg(db);
    return isUnreadable(rc) ? Opened::Unreadable : Opened::Failed;
}

Store::Opened Store::openFile(std::string* why) {
    // Look before writing anything, so an unreadable file is moved aside as it was found.
    bool judged = false;
    if (nameTaken(path_)) {
        const Opened verdict = judgeReadOnly(&judged, why);
        if (judged && verdict != Opened::Ok) return verdict;
    }
    db_ = connect(path_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, why);
    if (!db_) return Opened::Failed;
    Opened result = judged ? Opened::Ok : judge(db_, why);
    if (result == Opened::Ok) result = configure(why);
    if (result == Opened::Ok) result = prepareStatements(db_, true, why);
    if (result == Opened::Ok) result = loadRows(why);
    return result;
}

// A connection that cannot write judges the file as found. A few files cannot be read at all
// without a write (a journal left by a crash is rolled back first); those are left to the
// store's own connection, where that recovery is SQLite's and comes before anything of ours.
Store::Opened Store::judgeReadOnly(bool* judged, std::string* why) {
    sqlite3* db = connect(path_, SQLITE_OPEN_READONLY, why);
    if (!db) return Opened::Failed;
    const Opened verdict = judge(db, why);
    sqlite3_close_v2(db);
    *judged = verdict != Opened::Failed;
    return verdict;
}

Store::Opened Store::judge(sqlite3* db, std::string* why) {
    {
        Query check(db, "PRAGMA integrity_check(1)");
        if (check.prepared() != SQLITE_OK) return failure(db, check.prepared(), why);
        const int rc = sqlite3_step(check.get());
        if (rc != SQLITE_ROW) return failure(db, rc, why);
        const std::string verdict = columnText(check.get(), 0);
        if (verdict != "ok") {
            *why = "damaged database: " + verdict;
            return Opened::Unreadable;
        }
    }

    bool haveTable = false;
    {
        Query schema(db,
                     "SELECT name, type FROM sqlite_schema WHERE name NOT LIKE 'sqlite\\_%' "
                     "ESCAPE '\\'");
        if (schema.prepared() != SQLITE_OK) return failure(db, schema.prepared(), why);
        bool others = false;
        int rc;
        while ((rc = sqlite3_step(schema.get())) == SQLITE_ROW) {
            const std::string name = columnText(schema.get(), 0);
            const std::string type = columnText(schema.get(), 1);
            if (name == "kv" && type == "table")
                haveTable = true;
            else if (name == "kv" || type == "table" || type == "view")
                others = true;
        }
        if (rc != SQLITE_DONE) return failure(db, rc, why);
        if (!haveTable && others) {
            *why = "a database without a settings table";
            return Opened::Unreadable;
        }
    }
    // No table yet: the store makes its own.
    if (!haveTable) return Opened::Ok;

    Query columns(db, "PRAGMA table_info(kv)");
    if (columns.prepared() != SQLITE_OK) return failure(db, columns.prepared(), why);
    bool key = false, value = false;
    int rc;
    while ((rc = sqlite3_step(columns.get())) == SQLITE_ROW) {
        const std::string name = columnText(columns.get(), 1);
        if (name == "key") key = true;
        if (name == "value") value = keepsValuesAsGiven(columnText(columns.get(), 2));
    }
    if (rc != SQLITE_DONE) return failure(db, rc, why);
    if (!key || !value) {
        *why = "its settings table has an unusable layout";
        return Opened::Unreadable;
    }
    return prepareStatements(db, false, why);
}

Store::Opened Store::configure(std::string* why) {
    if (!inMemory_) {
        // WAL: a commit is one append and one fsync, and a kill mid-write leaves the last commit.
        Query mode(db_, "PRAGMA journal_mode=WAL");
        if (mode.prepared() != SQLITE_OK) return failure(db_, mode.prepared(), why);
        const int rc = sqlite3_step(mode.get());
        if (rc != SQLITE_ROW) return failure(db_, rc, why);
        const std::string got = columnText(mode.get(), 0);
        if (got != "wal")
            std::cerr << "store: " << path_ << " stays in journal mode " << got << " (write-ahead log unavailable)\n";
        const int sync = sqlite3_exec(db_, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
        if (sync != SQLITE_OK) return failure(db_, sync, why);
    }
    const int rc = sqlite3_exec(db_,
                                "CREATE TABLE IF NOT EXISTS kv(key TEXT PRIMARY KEY NOT NULL, value) "
                                "WITHOUT ROWID",
                                nullptr, nullptr, nullptr);
    return rc == SQLITE_OK ? Opened::Ok : failure(db_, rc, why);
}

// The statements of every flush. Judging a file compiles them once and lets them go: a
// settings table they cannot work on (no unique key, say) makes the file unusable as a store.
Store::Opened Store::prepareStatements(sqlite3* db, bool keep, std::string* why) {
    struct Prepared {
        sqlite3_stmt* Store::*stmt;
        const char* sql;
    };
    static const Prepared statements[] = {
        {&Store::begin_, "BEGIN IMMEDIATE"},
        {&Store::commit_, "COMMIT"},
        {&Store::rollback_, "ROLLBACK"},
        {&Store::upsert_,
         "INSERT INTO kv(key, value) VALUES(?1, ?2) "
         "ON CONFLICT(key) DO UPDATE SET value = excluded.value"},
        {&Store::erase_, "DELETE FROM kv WHERE key = ?1"},
        // Rows the store cannot show (another kind of value, no key) would otherwise outlive
        // deleteAll, since no key in memory names them.
        {&Store::eraseForeign_,
         "DELETE FROM kv WHERE key IS NULL OR typeof(key) <> 'text' "
         "OR typeof(value) NOT IN ('integer', 'text')"},
    };
    for (const Prepared& p : statements) {
        sqlite3_stmt* stmt = nullptr;
        const int rc = sqlite3_prepare_v3(db, p.sql, -1, keep ? SQLITE_PREPARE_PERSISTENT : 0, &stmt, nullptr);
        if (rc != SQLITE_OK) {
            *why = std::string("its settings table cannot be used: ") + sqlite3_errmsg(db);
            return (rc & 0xff) == SQLITE_ERROR || isUnreadable(rc) ? Opened::Unreadable : Opened::Failed;
        }
        if (keep)
            this->*p.stmt = stmt;
        else
            sqlite3_finalize(stmt);
    }
    return Opened::Ok;
}

Store::Opened Store::loadRows(std::string* why) {
    Query rows(db_, "SELECT key, value FROM kv");
    if (rows.prepared() != SQLITE_OK) return failure(db_, rows.prepared(), why);
    int rc;
    while ((rc = sqlite3_step(rows.get())) == SQLITE_ROW) {
        if (sqlite3_column_type(rows.get(), 0) != SQLITE_TEXT) continue;
        Value value;
        switch (sqlite3_column_type(rows.get(), 1)) {
            case SQLITE_INTEGER:
                value = static_cast<int64_t>(sqlite3_column_int64(rows.get(), 1));
                break;
            case SQLITE_TEXT:
                value = columnText(rows.get(), 1);
                break;
            default:
                continue;  // a kind this store never writes: invisible to the game
        }
        entries_.emplace_hint(entries_.end(), columnText(rows.get(), 0), Entry{value, value, false});
    }
    if (rc != SQLITE_DONE) return failure(db_, rc, why);
    size_ = entries_.size();
    return Opened::Ok;
}

int Store::getInt(const std::string& key, int def) const {
    const auto it = entries_.find(key);
    if (it == entries_.end() || !it->second.value) return def;
    const int64_t* v = std::get_if<int64_t>(&*it->second.value);
    return v && *v >= INT_MIN && *v <= INT_MAX ? static_cast<int>(*v) : def;
}

std::string Store::getString(const std::string& key, const std::string& def) const {
    const auto it = entries_.find(key);
    if (it == entries_.end() || !it->second.value) return def;
    const std::string* v = std::get_if<std::string>(&*it->second.value);
    return v ? *v : def;
}

bool Store::hasKey(const std::string& key) const {
    const auto it = entries_.find(key);
    return it != entries_.end() && it->second.value;
}

std::string Store::text(const std::string& key) const {
    const auto it = entries_.find(key);
    if (it == entries_.end() || !it->second.value) return std::string();
    if (const int64_t* v = std::get_if<int64_t>(&*it->second.value)) return std::to_string(*v);
    return std::get<std::string>(*it->second.value);
}

void Store::setInt(const std::string& key, int value) {
    put(key, static_cast<int64_t>(value));
}

void Store::setString(const std::string& key, const std::string& value) {
    put(key, value);
}

void Store::put(const std::string& key, Value value) {
    Slot slot = &*entries_.try_emplace(key).first;
    Entry& e = slot->second;
    if (!e.value) ++size_;
    e.value = std::move(value);
    // The game sets every key at each save; an unchanged value is not worth listing.
    if (e.value != e.saved) list(slot);
}

void Store::list(Slot slot) {
    if (slot->second.listed) return;
    slot->second.listed = true;
    dirty_.push_back(slot);
}

void Store::deleteAll() {
    for (auto& entry : entries_) {
        entry.second.value.reset();
        if (entry.second.saved) list(&entry);
    }
    size_ = 0;
    wipe_ = true;
}

bool Store::flush() {
    if (dirty_.empty() && !wipe_) return true;
    std::string why;
    flushed_ = writeChanges(&why);
    if (!flushed_) {
        std::cerr << "store: saving " << path_ << " failed: " << why
                  << " (the changes stay in memory for the next flush)\n";
        return false;
    }
    for (Slot slot : dirty_) {
        Entry& e = slot->second;
        e.saved = e.value;
        e.listed = false;
        if (!e.value) {
            const std::string key = slot->first;  // listed once, so nothing else points here
            entries_.erase(key);
        }
    }
    dirty_.clear();
    wipe_ = false;
    return true;
}

// The bound text must outlive the step; callers bind from entries_, which holds still until
// the statement is reset.
void Store::bindText(sqlite3_stmt* stmt, int index, const std::string& text) {
    sqlite3_bind_text(stmt, index, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
}

int Store::step(sqlite3_stmt* stmt, std::string* why) {
    const int rc = sqlite3_step(stmt);
    if (rc != SQLITE_DONE && rc != SQLITE_ROW && why->empty()) *why = sqlite3_errmsg(db_);
    sqlite3_reset(stmt);
    return rc;
}

int Store::bindAndStep(sqlite3_stmt* stmt, const std::string& key, const Value& value, std::string* why) {
    bindText(stmt, 1, key);
    if (const int64_t* v = std::get_if<int64_t>(&value))
        sqlite3_bind_int64(stmt, 2, *v);
    else
        bindText(stmt, 2, std::get<std::string>(value));
    return step(stmt, why);
}

bool Store::writeChanges(std::string* why) {
    if (!db_) {
        *why = "the store has no database";
        return false;
    }
    if (step(begin_, why) != SQLITE_DONE) return false;

    bool ok = !wipe_ || step(eraseForeign_, why) == SQLITE_DONE;
    for (auto it = dirty_.begin(); ok && it != dirty_.end(); ++it) {
        const std::string& key = (*it)->first;
        const Entry& e = (*it)->second;
        if (e.value == e.saved) continue;  // changed and changed back
        if (!e.value) {
            bindText(erase_, 1, key);
            ok = step(erase_, why) == SQLITE_DONE;
            continue;
        }
        ok = bindAndStep(upsert_, key, *e.value, why) == SQLITE_DONE;
    }
    if (ok) ok = step(commit_, why) == SQLITE_DONE;
    if (!ok && !sqlite3_get_autocommit(db_)) {
        std::string ignored;
        step(rollback_, &ignored);
    }
    return ok;
}

}  // namespace eng
