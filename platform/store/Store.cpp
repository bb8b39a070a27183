#include "platform/store/Store.h"

#include "platform/store/RegularFile.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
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
#ifdef RENAME_NOREPLACE  // not in the browser build's C library
    if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
    if (errno != EINVAL && errno != ENOSYS) return false;
#endif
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

void reached(const char* step) {
    if (Store::restoreStep) Store::restoreStep(step);
}

// Moves the file and its journal files, whichever of them are there, to
// `<path>.corrupt-<stamp>[-n]`; `aside` stays empty when there was nothing to move. The
// journals go with it: left behind, SQLite would replay them into the store that comes next.
bool moveAside(const std::string& path, std::string* aside, std::string* why) {
    bool any = nameTaken(path);
    for (const char* suffix : kCompanions) any = any || nameTaken(path + suffix);
    if (!any) return true;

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
        if (nameTaken(path) && !renameNoReplace(path, candidate)) {
            if (errno == EEXIST) continue;
            *why = std::strerror(errno);
            return false;
        }
        reached("store moved aside");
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

// What is at p, if anything, is a file (a link to one will do). A folder, a FIFO or a device
// in a store's place would hang SQLite or fail it in ways that say nothing.
bool regularOrAbsent(const std::string& p, std::string* why) {
    struct stat st;
    if (stat(p.c_str(), &st) != 0 || S_ISREG(st.st_mode)) return true;  // absent: SQLite says the rest
    *why = p + " is not a regular file";
    return false;
}

// A save is a few hundred kilobytes; a gigabyte is not one.
constexpr int64_t kLargestStore = int64_t(1) << 30;

// A database image held in memory and opened read-only: it is judged as the bytes stand,
// whatever journal lies beside the file. An image taken from a store in write-ahead-log mode
// is turned into a plain one, which it is once the log is left out. Null (and why) when
// SQLite will not have it.
sqlite3* openImage(std::string& bytes, std::string* why) {
    static const char kHeader[16] = "SQLite format 3";
    if (bytes.size() < 512 || std::memcmp(bytes.data(), kHeader, sizeof kHeader) != 0) {
        *why = bytes.empty() ? "an empty file" : "not a database";
        return nullptr;
    }
    for (size_t version : {18, 19})
        if (bytes[version] == 2) bytes[version] = 1;
    sqlite3* db = connect(":memory:", SQLITE_OPEN_READWRITE | SQLITE_OPEN_MEMORY, why);
    if (!db) return nullptr;
    auto* copy = static_cast<unsigned char*>(sqlite3_malloc64(bytes.size()));
    if (!copy) {
        *why = "out of memory";
        sqlite3_close_v2(db);
        return nullptr;
    }
    std::memcpy(copy, bytes.data(), bytes.size());
    const auto size = static_cast<sqlite3_int64>(bytes.size());
    const int rc =
        sqlite3_deserialize(db, "main", copy, size, size, SQLITE_DESERIALIZE_FREEONCLOSE | SQLITE_DESERIALIZE_READONLY);
    if (rc != SQLITE_OK) {
        *why = sqlite3_errmsg(db);
        sqlite3_close_v2(db);
        return nullptr;
    }
    return db;
}

// Whether a judged database holds a saved game: `gameKey` among its rows, or any row the
// store can show when the game names no key.
bool holdsGameIn(sqlite3* db, const std::string& gameKey, std::string* why) {
    Query q(db, gameKey.empty() ? "SELECT 1 FROM kv WHERE typeof(key) = 'text' AND "
                                  "typeof(value) IN ('integer', 'text') LIMIT 1"
                                : "SELECT 1 FROM kv WHERE key = ?1 AND typeof(value) IN ('integer', 'text') LIMIT 1");
    if (q.prepared() != SQLITE_OK) {
        *why = "no settings table";
        return false;
    }
    if (!gameKey.empty())
        sqlite3_bind_text(q.get(), 1, gameKey.data(), static_cast<int>(gameKey.size()), SQLITE_STATIC);
    const int rc = sqlite3_step(q.get());
    if (rc != SQLITE_ROW) *why = rc == SQLITE_DONE ? "no saved game in it" : sqlite3_errmsg(db);
    return rc == SQLITE_ROW;
}

// Writes a file that did not exist, whole and on the disk before it returns. A link or
// anything else left under the name makes it fail rather than write through it.
bool writeNewFile(const std::string& path, const std::string& bytes, std::string* why) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) {
        *why = std::strerror(errno);
        return false;
    }
    reached("temporary file created");
    bool ok = true;
    size_t done = 0;
    while (ok && done < bytes.size()) {
        if (done == 0 && bytes.size() > 1) {
            // Two writes, so that a stop between them leaves a half-written file to start from.
            const ssize_t n = ::write(fd, bytes.data(), bytes.size() / 2);
            ok = n > 0;
            if (ok) done += static_cast<size_t>(n);
            reached("temporary file half written");
            continue;
        }
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        ok = n > 0;
        if (ok) done += static_cast<size_t>(n);
    }
    ok = ok && ::fsync(fd) == 0;
    if (!ok) *why = std::strerror(errno);
    ok = ::close(fd) == 0 && ok;
    return ok;
}

// A rename is on the disk once its folder is.
void syncFolder(const std::string& path) {
    std::string parent = fs::path(path).parent_path().string();
    if (parent.empty()) parent = ".";
    const int fd = ::open(parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// Our own scratch names, left by a start that was stopped: a link or a file is removed, anything
// else is not ours to touch.
void discardLeftovers(const std::string& path) {
    for (const char* scratch : {".restore", ".bak-new"}) {
        for (const char* suffix : {"", "-journal", "-wal", "-shm"}) {
            const std::string p = path + scratch + suffix;
            struct stat st;
            if (lstat(p.c_str(), &st) == 0 && (S_ISREG(st.st_mode) || S_ISLNK(st.st_mode))) ::unlink(p.c_str());
        }
    }
}

// Whether this process may not write the store or make files beside it.
bool cannotWrite(const std::string& path) {
    std::string parent = fs::path(path).parent_path().string();
    if (parent.empty()) parent = ".";
    return faccessat(AT_FDCWD, parent.c_str(), W_OK, AT_EACCESS) != 0 ||
           faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0;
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

void (*Store::restoreStep)(const char*) = nullptr;

std::unique_ptr<Store> Store::open(const std::string& path, std::string* notice, const std::string& gameKey) {
    std::unique_ptr<Store> store(new Store());
    store->path_ = path;
    store->gameKey_ = gameKey;
    store->changed();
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

bool Store::holdsGame() const {
    return gameKey_.empty() ? size_ > 0 : hasKey(gameKey_);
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
    discardLeftovers(path_);

    // What the start found, when it is not a store to play from as it is.
    enum class Found { Missing, NoGame, Unreadable } found = Found::Missing;
    std::string why;
    if (nameTaken(path_)) {
        bool files = regularOrAbsent(path_, &why);
        for (const char* suffix : kCompanions) files = files && regularOrAbsent(path_ + suffix, &why);
        if (!files) {
            *notice = "Cannot open the settings store " + path_ + ": " + why + ".";
            return false;
        }
        const Opened result = openFile(&why);
        if (result == Opened::Ok && holdsGame()) {
            keepBackup();
            return true;
        }
        if (result == Opened::Failed) {
            closeFile(true);
            std::string readWhy;
            if (cannotWrite(path_) && openReadOnly(&readWhy)) {
                *notice = "The settings store " + path_ + " cannot be written (" + why +
                          "). The game is played from it as it is, but progress is not being saved.";
                return true;
            }
            *notice = "Cannot open the settings store " + path_ + ": " + why + ".";
            return false;
        }
        found = result == Opened::Ok ? Found::NoGame : Found::Unreadable;
    }

    std::string backup, image;
    if (newestGoodBackup(&backup, &image)) {
        closeFile(found == Found::Unreadable);
        std::string aside, restoreWhy;
        const bool restored = restore(image, &aside, &restoreWhy);
        std::string said = found == Found::Missing ? "The settings store " + path_ + " was missing."
                           : found == Found::NoGame
                               ? "The settings store " + path_ + " holds no saved game."
                               : "The settings store " + path_ + " could not be read (" + why + ").";
        if (!aside.empty()) said += " It was moved to " + aside + ".";
        if (restored) {
            *notice = said + " The store was restored from its backup " + backup + ".";
            std::string openWhy;
            if (openFile(&openWhy) == Opened::Ok) return true;
            closeFile(false);
            *notice += " The restored store could not be opened: " + openWhy + ".";
            return false;
        }
        said += " Its backup " + backup + " could not be restored: " + restoreWhy + ".";
        if (found != Found::Unreadable || !aside.empty()) {
            // The file in the store's place, if any, is as it was: play from it or start one.
            *notice = said;
            if (openFile(&why) == Opened::Ok) return true;
            closeFile(false);
            *notice += " The store could not be opened either: " + why + ".";
            return false;
        }
        *notice = said;
    } else if (found == Found::NoGame) {
        return true;  // a new game, with nothing to bring back
    } else if (found == Found::Missing) {
        if (openFile(&why) == Opened::Ok) return true;
        closeFile(false);
        *notice = "Cannot open the settings store " + path_ + ": " + why + ".";
        return false;
    }

    // Unreadable and nothing brought back: keep the bytes aside, start afresh.
    closeFile(true);
    std::string aside, moveWhy;
    if (!moveAside(path_, &aside, &moveWhy)) {
        *notice = (notice->empty() ? "" : *notice + " ") + "The settings store " + path_ + " cannot be read (" + why +
                  ") and could not be moved aside: " + moveWhy + ".";
        return false;
    }
    if (notice->empty())
        *notice = "The settings store " + path_ + " could not be read (" + why + "). It was moved to " + aside +
                  " and a new, empty store was started.";
    else
        *notice += " It was moved to " + aside + " and a new, empty store was started.";
    std::string freshWhy;
    if (openFile(&freshWhy) != Opened::Ok) {
        closeFile(false);
        *notice += " The new store could not be created either: " + freshWhy + ".";
        return false;
    }
    return true;
}

// A backup is good when it is a regular file (not a link, FIFO or device), reads as a whole
// database and holds a saved game. `image` (when given) receives its bytes, as a plain file.
bool Store::goodBackup(const std::string& name, std::string* image, std::string* why) {
    std::string bytes;
    if (!readRegularFile(name, false, kLargestStore, &bytes, why)) return false;
    sqlite3* db = openImage(bytes, why);
    const bool good = db && judge(db, why) == Opened::Ok && holdsGameIn(db, gameKey_, why);
    sqlite3_close_v2(db);
    if (good && image) *image = std::move(bytes);
    return good;
}

bool Store::newestGoodBackup(std::string* name, std::string* image) {
    for (int n = 1; n <= kBackups; ++n) {
        std::string why;
        if (goodBackup(backupName(path_, n), image, &why)) {
            *name = backupName(path_, n);
            return true;
        }
    }
    return false;
}

// Puts a backup's image in the store's place: written whole beside it first, then whatever
// is in the store's place moved aside, then renamed in. A stop at any point leaves either what
// was there or the restored store, and a store that is gone is restored again at the next start.
bool Store::restore(const std::string& image, std::string* aside, std::string* why) {
    const std::string temp = path_ + ".restore";
    if (!writeNewFile(temp, image, why)) {
        ::unlink(temp.c_str());
        return false;
    }
    if (!moveAside(path_, aside, why)) {
        ::unlink(temp.c_str());
        return false;
    }
    if (std::rename(temp.c_str(), path_.c_str()) != 0) {
        *why = std::strerror(errno);
        ::unlink(temp.c_str());
        return false;
    }
    syncFolder(path_);
    reached("renamed into place");
    return true;
}

// At each start, before the game writes anything, the store as found becomes the newest of
// three backups. A store without a saved game is not worth a place: it would push out a real
// one. Only regular files take part: the good backups move one place on, oldest first, over
// bad ones where those are in the way, and only the oldest good one is dropped.
void Store::keepBackup() {
    if (!holdsGame()) return;
    std::vector<int> places, good;  // usable slots, and the indices into them of good backups
    for (int n = 1; n <= kBackups; ++n) {
        const std::string name = backupName(path_, n);
        struct stat st;
        const bool there = lstat(name.c_str(), &st) == 0;
        if (there && !S_ISREG(st.st_mode)) continue;  // not ours to replace
        if (there) {
            std::string why;
            if (goodBackup(name, nullptr, &why)) good.push_back(static_cast<int>(places.size()));
        }
        places.push_back(n);
    }
    if (places.empty()) {
        std::cerr << "store: no backup of " << path_ << " is kept: no backup name is free for it\n";
        return;
    }
    const std::string fresh = path_ + ".bak-new";
    std::string why;
    if (!copyDatabase(db_, fresh, &why)) {
        ::unlink(fresh.c_str());
        std::cerr << "store: no backup of " << path_ << " could be made: " << why << "\n";
        return;
    }
    for (int k = static_cast<int>(good.size()) - 1; k >= 0; --k) {
        if (k + 1 >= static_cast<int>(places.size())) continue;  // the oldest, replaced by the one before it
        const int from = places[good[k]], to = places[k + 1];
        if (from == to) continue;
        if (std::rename(backupName(path_, from).c_str(), backupName(path_, to).c_str()) != 0)
            std::cerr << "store: cannot move the backup " << backupName(path_, from) << ": " << std::strerror(errno)
                      << "\n";
    }
    if (std::rename(fresh.c_str(), backupName(path_, places[0]).c_str()) != 0)
        std::cerr << "store: cannot keep the backup " << backupName(path_, places[0]) << ": " << std::strerror(errno)
                  << "\n";
}

// Plays from a store that cannot be written: read through a read-only connection, or from
// the file's bytes where even that needs a write (a store in write-ahead-log mode whose
// folder is read-only). Every flush then fails, so the game says progress is not being saved.
bool Store::openReadOnly(std::string* why) {
    closeFile(false);
    db_ = connect(path_, SQLITE_OPEN_READONLY, why);
    auto usable = [&] {
        return db_ && judge(db_, why) == Opened::Ok && prepareStatements(db_, true, why) == Opened::Ok &&
               loadRows(why) == Opened::Ok;
    };
    if (!usable()) {
        closeFile(false);
        std::string bytes;
        if (!readRegularFile(path_, true, kLargestStore, &bytes, why)) return false;
        db_ = openImage(bytes, why);
        if (!usable()) {
            closeFile(false);
            return false;
        }
    }
    flushed_ = false;
    return true;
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

void Store::changed() {
    static std::atomic<uint64_t> last{0};
    revision_ = ++last;
}

void Store::put(const std::string& key, Value value) {
    changed();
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
    changed();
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
