// SQLite file, lock, load and commit.
#include "platform/database/sqlite_store.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <sqlite3.h>
#include <stdio.h>  // renameat2
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <functional>
#include <optional>
#include <system_error>

#include "engine/files.h"

namespace platform::database {

namespace {

namespace fs = std::filesystem;

constexpr int kFormatVersion = 1;

fs::path Absolute(const fs::path& p) {
    std::error_code ec;
    fs::path out = fs::absolute(p, ec);
    return ec ? p : out.lexically_normal();
}

// Only a damaged file gets the advice to move it away: a file that is merely locked, read-only
// or in a folder that cannot be written is good, and moving it would throw away the player's data.
std::string Damaged(const fs::path& file, std::string_view what) {
    return fmt::format("the database file {} is damaged or unreadable ({}); it was left as it is. Move it away to "
                       "start with an empty database, or restore a copy",
                       file.string(), what);
}

std::string NotOurs(const fs::path& file, std::string_view what) {
    return fmt::format("the file {} is not a herofield database ({}); it was left as it is", file.string(), what);
}

// What a failed SQLite call on the file means. `code` is the call's result; the message is
// read at once, before a later call can replace it.
std::string SqliteFailure(const fs::path& file, sqlite3* db, int code) {
    const std::string message = db ? sqlite3_errmsg(db) : sqlite3_errstr(code);
    const int systemError = db ? sqlite3_system_errno(db) : 0;
    switch (code & 0xff) {
        case SQLITE_CORRUPT:
        case SQLITE_NOTADB:
            return Damaged(file, message);
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            return fmt::format("the database file {} is locked by another program ({}); it was left as it is. Close "
                               "the program that holds it and try again",
                               file.string(), message);
        default:
            break;
    }
    std::string reason = systemError != 0 ? fmt::format("{}: {}", message, std::strerror(systemError)) : message;
    const fs::path directory = file.parent_path();
    if (::faccessat(AT_FDCWD, directory.c_str(), W_OK, AT_EACCESS) != 0) {
        reason += fmt::format("; the data directory {} cannot be written, and the database keeps its write-ahead "
                              "log there",
                              directory.string());
    }
    return fmt::format("cannot open the database file {} ({}); it was left as it is", file.string(), reason);
}

// Why the data directory cannot hold the database's lock file.
std::string DirectoryFailure(const fs::path& directory, int error) {
    std::string reason;
    switch (error) {
        case ENOENT: reason = "the folder does not exist"; break;
        case ENOTDIR: reason = "it is not a folder"; break;
        case EACCES:
        case EPERM:
        case EROFS: reason = fmt::format("the folder cannot be written ({})", std::strerror(error)); break;
        default: reason = std::strerror(error); break;
    }
    return fmt::format("cannot open the database in the data directory {}: {}", directory.string(), reason);
}

// A statement that finalizes itself.
class Statement {
public:
    Statement(sqlite3* db, const char* sql) { rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr); }
    ~Statement() { sqlite3_finalize(stmt); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    sqlite3_stmt* get() const { return stmt; }
    int rc = SQLITE_OK;

private:
    sqlite3_stmt* stmt = nullptr;
};

std::string ColumnText(sqlite3_stmt* stmt, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
    return text ? std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(stmt, column))) : std::string();
}

// Runs a statement that returns no rows.
int Exec(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }

// The one-row answer of `sql`; throws the failure it meets.
std::string QueryText(sqlite3* db, const fs::path& file, const char* sql) {
    Statement query(db, sql);
    if (query.rc != SQLITE_OK) throw DatabaseOpenError(SqliteFailure(file, db, query.rc));
    const int rc = sqlite3_step(query.get());
    if (rc != SQLITE_ROW) throw DatabaseOpenError(SqliteFailure(file, db, rc));
    return ColumnText(query.get(), 0);
}

// `path` for a file: URI, every byte but letters, digits, - . _ ~ and / percent-encoded.
std::string UriPath(const fs::path& path) {
    std::string out;
    for (unsigned char c : path.string()) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        if (plain || c == '-' || c == '.' || c == '_' || c == '~' || c == '/') {
            out += static_cast<char>(c);
        } else {
            out += fmt::format("%{:02X}", c);
        }
    }
    return out;
}

// Moves `from` to `to` unless `to` exists; false with errno EEXIST when it does.
bool MoveUnlessPresent(const fs::path& from, const fs::path& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
    if (errno != EINVAL && errno != ENOSYS) return false;
    // A file system without the no-replace rename: a hard link fails the same way on a present file.
    if (::link(from.c_str(), to.c_str()) != 0) return false;
    ::unlink(from.c_str());
    return true;
}

// Creates the database file with its schema, complete or not at all: the schema is written into
// a new file beside it, which then takes the file's name unless a file of that name appeared
// meanwhile (that one is opened as it is found, never given the schema). So an interrupted
// first run leaves no empty or half-made database behind.
void CreateDatabaseFile(const fs::path& file) {
    const fs::path directory = file.parent_path();
    const std::string temp = file.string() + ".new";
    const auto fail = [&](const std::string& why) {
        ::unlink(temp.c_str());
        return DatabaseOpenError(fmt::format("cannot create the database file {}: {}", file.string(), why));
    };
    std::error_code ec;
    if (fs::exists(file.string() + "-wal", ec)) {
        throw DatabaseOpenError(fmt::format("the database file {} is missing but its write-ahead log {}-wal is "
                                            "there; both were left as they are. Move the log away to start with an "
                                            "empty database",
                                            file.string(), file.string()));
    }
    ::unlink(temp.c_str());  // what an interrupted creation left: the lock says it is ours
    ::unlink((temp + "-journal").c_str());
    const int fd = ::open(temp.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) throw fail(std::strerror(errno));
    ::close(fd);
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(temp.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
    if (rc == SQLITE_OK) {
        const std::string schema = fmt::format(
            "BEGIN;"
            "CREATE TABLE meta (key TEXT PRIMARY KEY, value TEXT NOT NULL);"
            "INSERT INTO meta VALUES ('format', '{}');"
            "CREATE TABLE nodes (path TEXT PRIMARY KEY, value TEXT NOT NULL) WITHOUT ROWID;"
            "COMMIT;",
            kFormatVersion);
        rc = Exec(db, schema.c_str());
    }
    const std::string message = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    if (sqlite3_close(db) != SQLITE_OK && rc == SQLITE_OK) rc = SQLITE_ERROR;
    if (rc != SQLITE_OK) throw fail(message);
    if (!MoveUnlessPresent(temp, file) && errno != EEXIST) throw fail(std::strerror(errno));
    ::unlink(temp.c_str());
    if (std::string error; !engine::SyncFolder(directory, &error)) throw fail(error);
}

}  // namespace

SqliteStore::SqliteStore(std::filesystem::path file, int lockFd, StoreAccess access)
    : file_(std::move(file)), lockFd(lockFd), access(access) {}

SqliteStore::~SqliteStore() {
    for (sqlite3_stmt* stmt : {deleteExact, deleteBelow, deleteAll, upsertLeaf}) sqlite3_finalize(stmt);
    if (db) sqlite3_close(db);
    if (lockFd >= 0) ::close(lockFd);  // releases the lock
}

std::unique_ptr<SqliteStore> SqliteStore::Open(const std::filesystem::path& requested, StoreAccess access) {
    const fs::path file = Absolute(requested);
    const fs::path directory = file.parent_path();
    const std::string lockPath = file.string() + ".lock";
    const bool readOnly = access == StoreAccess::ReadOnly;

    // A reader shares the lock with other readers; a player holds it alone. A reader creates no
    // lock file: no process holds a lock on a file that does not exist.
    int fd = readOnly ? ::open(lockPath.c_str(), O_RDONLY | O_CLOEXEC)
                      : ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0 && !(readOnly && errno == ENOENT)) throw DatabaseOpenError(DirectoryFailure(directory, errno));
    if (fd >= 0 && ::flock(fd, (readOnly ? LOCK_SH : LOCK_EX) | LOCK_NB) != 0) {
        const int err = errno;
        ::close(fd);
        if (err == EWOULDBLOCK) {
            throw DatabaseOpenError(fmt::format("the data directory {} is in use by another herofield process (its "
                                                "database {} is locked)",
                                                directory.string(), file.filename().string()));
        }
        throw DatabaseOpenError(fmt::format("cannot lock the database in the data directory {}: {}",
                                            directory.string(), std::strerror(err)));
    }
    std::unique_ptr<SqliteStore> store(new SqliteStore(file, fd, access));
    struct stat st {};
    if (::stat(file.c_str(), &st) != 0) {
        if (errno != ENOENT || readOnly) {
            throw DatabaseOpenError(fmt::format("cannot open the database file {}: {}", file.string(), std::strerror(errno)));
        }
        CreateDatabaseFile(file);
    }
    store->OpenExisting();
    store->Prepare();
    return store;
}

void SqliteStore::OpenExisting() {
    const bool readOnly = access == StoreAccess::ReadOnly;
    struct stat st {};
    if (::stat(file_.c_str(), &st) != 0) {
        throw DatabaseOpenError(fmt::format("cannot open the database file {}: {}", file_.string(), std::strerror(errno)));
    }
    if (!S_ISREG(st.st_mode)) throw DatabaseOpenError(NotOurs(file_, "it is not a regular file"));
    if (st.st_size == 0) {
        // SQLite would take it for a new database and delete a write-ahead log beside it.
        std::error_code ec;
        const bool log = fs::exists(file_.string() + "-wal", ec);
        throw DatabaseOpenError(NotOurs(file_, log ? "it is empty, 0 bytes, with a write-ahead log beside it"
                                                   : "it is empty, 0 bytes"));
    }
    // A reader in a folder it cannot write cannot make the files SQLite reads a write-ahead log
    // with. Without a log there is nothing beyond the file itself to read, and the file does not
    // change under the shared lock: it is read as an unchanging file.
    std::error_code ec;
    const bool unchanging = readOnly && !fs::exists(file_.string() + "-wal", ec) &&
                            ::faccessat(AT_FDCWD, file_.parent_path().c_str(), W_OK, AT_EACCESS) != 0;
    const std::string name = unchanging ? "file:" + UriPath(file_) + "?immutable=1" : file_.string();
    // One thread at a time uses a store, so its connection takes no lock of its own per call.
    const int rc = sqlite3_open_v2(name.c_str(), &db,
                                   (readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE) | SQLITE_OPEN_NOMUTEX |
                                       (unchanging ? SQLITE_OPEN_URI : 0),
                                   nullptr);
    if (rc != SQLITE_OK) {
        if (!db) throw DatabaseOpenError(fmt::format("cannot open the database file {}: out of memory", file_.string()));
        throw DatabaseOpenError(SqliteFailure(file_, db, rc));
    }
    // SQLite falls back to reading a file it may not write: every save would then fail.
    if (!readOnly && sqlite3_db_readonly(db, "main") == 1) {
        throw DatabaseOpenError(fmt::format("the database file {} is read-only, so nothing could be saved; it was "
                                            "left as it is. Make it writable to play on it",
                                            file_.string()));
    }
    // The lock file already keeps other processes out; exclusive locking also spares SQLite its
    // shared-memory index. It is set before the first read, as a write-ahead log needs. A reader
    // keeps the normal mode, in which it can read the log without writing the file.
    if (!readOnly && Exec(db, "PRAGMA locking_mode = EXCLUSIVE") != SQLITE_OK) {
        throw DatabaseOpenError(SqliteFailure(file_, db, sqlite3_errcode(db)));
    }

    // Refuse a damaged file before anything writes to it.
    const std::string verdict = QueryText(db, file_, "PRAGMA quick_check");
    if (verdict != "ok") throw DatabaseOpenError(Damaged(file_, verdict));

    // Ours holds our two tables; anything else (another program's tables, only a view, nothing
    // at all) is not given a schema here: only a file this program created gets one.
    const std::string tables =
        QueryText(db, file_, "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name IN ('meta', 'nodes')");
    if (tables != "2") throw DatabaseOpenError(NotOurs(file_, "it lacks the tables of one"));
    {
        Statement format(db, "SELECT value FROM meta WHERE key = 'format'");
        if (format.rc != SQLITE_OK) throw DatabaseOpenError(SqliteFailure(file_, db, format.rc));
        const int step = sqlite3_step(format.get());
        if (step == SQLITE_DONE) throw DatabaseOpenError(NotOurs(file_, "it names no format"));
        if (step != SQLITE_ROW) throw DatabaseOpenError(SqliteFailure(file_, db, step));
        const std::string version = ColumnText(format.get(), 0);
        if (version != std::to_string(kFormatVersion)) {
            throw DatabaseOpenError(fmt::format("the database file {} has format {}, which this build cannot read "
                                                "(it reads format {}); it was left as it is",
                                                file_.string(), version, kFormatVersion));
        }
    }
    {
        Statement nodes(db, "SELECT 1 FROM nodes LIMIT 1");
        if (nodes.rc != SQLITE_OK) throw DatabaseOpenError(SqliteFailure(file_, db, nodes.rc));
    }
    if (readOnly) return;
    // Every commit reaches the disk before it is acknowledged.
    if (QueryText(db, file_, "PRAGMA journal_mode = WAL") != "wal") {
        throw DatabaseOpenError(fmt::format("cannot open the database file {}: it cannot keep a write-ahead log; it "
                                            "was left as it is",
                                            file_.string()));
    }
    if (Exec(db, "PRAGMA synchronous = FULL") != SQLITE_OK) {
        throw DatabaseOpenError(SqliteFailure(file_, db, sqlite3_errcode(db)));
    }
}

void SqliteStore::Prepare() {
    const auto prepare = [&](const char* sql, sqlite3_stmt** out) {
        if (sqlite3_prepare_v2(db, sql, -1, out, nullptr) != SQLITE_OK) {
            throw DatabaseOpenError(SqliteFailure(file_, db, sqlite3_errcode(db)));
        }
    };
    prepare("DELETE FROM nodes WHERE path = ?1", &deleteExact);
    prepare("DELETE FROM nodes WHERE path > ?1 AND path < ?2", &deleteBelow);
    prepare("DELETE FROM nodes", &deleteAll);
    prepare("INSERT INTO nodes (path, value) VALUES (?1, ?2) ON CONFLICT (path) DO UPDATE SET value = excluded.value",
            &upsertLeaf);
}

NodePtr SqliteStore::Load() {
    Statement rows(db, "SELECT path, value FROM nodes");
    if (rows.rc != SQLITE_OK) throw DatabaseOpenError(SqliteFailure(file_, db, rows.rc));
    struct StoredLeaf {
        Path path;
        nlohmann::json value;
        std::string text;  // the path as stored, for a message
    };
    std::vector<StoredLeaf> leaves;
    int rc = SQLITE_OK;
    while ((rc = sqlite3_step(rows.get())) == SQLITE_ROW) {
        std::string pathText = ColumnText(rows.get(), 0);
        const std::string valueText = ColumnText(rows.get(), 1);
        // Deeper values than the tree may hold were written by no build that could read them back.
        if (const auto depth = static_cast<std::size_t>(std::count(pathText.begin(), pathText.end(), '/')) + 1;
            depth > kMaxDepth) {
            throw DatabaseOpenError(fmt::format("the database file {} holds a value {} levels deep, deeper than the {} "
                                                "this build reads (at \"{:.60}...\"); it was left as it is",
                                                file_.string(), depth, kMaxDepth, pathText));
        }
        std::string error;
        const auto path = Path::TryParse(pathText, &error);
        if (!path) {
            throw DatabaseOpenError(Damaged(file_, fmt::format("a stored row has the bad path \"{}\"", pathText)));
        }
        nlohmann::json value = nlohmann::json::parse(valueText, nullptr, false);
        if (value.is_discarded() || value.is_null() || value.is_structured()) {
            throw DatabaseOpenError(Damaged(file_, fmt::format("the stored value at {} is not a plain value", pathText)));
        }
        leaves.push_back({*std::move(path), std::move(value), std::move(pathText)});
    }
    if (rc != SQLITE_DONE) throw DatabaseOpenError(SqliteFailure(file_, db, rc));
    // The rows come in the byte order of their paths, where "10" is before "9": put in the tree's
    // order first, each leaf goes in after its siblings, so no map moves its entries.
    std::sort(leaves.begin(), leaves.end(), [](const StoredLeaf& a, const StoredLeaf& b) {
        const auto& x = a.path.keys();
        const auto& y = b.path.keys();
        for (std::size_t i = 0; i < x.size() && i < y.size(); ++i) {
            if (const int order = KeyLess::Compare(x[i], y[i]); order != 0) return order < 0;
        }
        return x.size() < y.size();
    });
    NodePtr root;
    for (StoredLeaf& stored : leaves) {
        // Each path holds one leaf, and no leaf lies above another.
        bool overlap = false;
        const Node* node = root.get();
        for (std::size_t i = 0; node && i < stored.path.size(); ++i) {
            if (node->IsLeaf()) {
                overlap = true;
                break;
            }
            auto it = node->children.find(stored.path.keys()[i]);
            node = it == node->children.end() ? nullptr : it->second.get();
        }
        if (overlap || node) {
            throw DatabaseOpenError(Damaged(file_, fmt::format("two stored values overlap at {}", stored.text)));
        }
        auto leaf = MakeNode();
        leaf->leaf = std::move(stored.value);
        AssignAt(root, stored.path, std::move(leaf));
    }
    return root;
}

Status SqliteStore::Commit(const NodePtr& root, const UndoRecord& changes) {
    if (changes.Empty()) return {};
    if (access == StoreAccess::ReadOnly) {
        return DatabaseError{DatabaseErrorCode::StorageFailure,
                             fmt::format("could not save to {}: it was opened for reading only", file_.string())};
    }
    const auto failed = [&] {
        return DatabaseError{DatabaseErrorCode::StorageFailure,
                             fmt::format("could not save to {}: {}", file_.string(), sqlite3_errmsg(db))};
    };
    if (Exec(db, "BEGIN IMMEDIATE") != SQLITE_OK) return failed();
    Status status = WriteChanges(root, changes);
    if (status.ok() && Exec(db, "COMMIT") != SQLITE_OK) status = failed();
    if (!status.ok()) Exec(db, "ROLLBACK");
    return status;
}

namespace {

// Two leaves that store the same row text: the same kind of value, equal.
bool SameLeaf(const Node& a, const Node& b) { return a.leaf.type() == b.leaf.type() && a.leaf == b.leaf; }

std::size_t LeafCount(const NodePtr& node) {
    if (!node) return 0;
    if (node->IsLeaf()) return 1;
    std::size_t count = 0;
    for (const auto& [key, child] : node->children) count += LeafCount(child);
    return count;
}

// Calls visit(stored, now) for the children of two maps side by side, in the one order both
// keep, with null for a key only one of them has.
template <typename Visit>
bool ZipChildren(const Node& stored, const Node& now, Visit&& visit) {
    static const NodePtr kNone;
    auto a = stored.children.begin();
    auto b = now.children.begin();
    while (a != stored.children.end() || b != now.children.end()) {
        const int order = a == stored.children.end()  ? 1
                          : b == now.children.end()   ? -1
                                                      : KeyLess::Compare(a->first, b->first);
        const std::string& key = order <= 0 ? a->first : b->first;
        if (!visit(key, order <= 0 ? a->second : kNone, order >= 0 ? b->second : kNone)) return false;
        if (order <= 0) ++a;
        if (order >= 0) ++b;
    }
    return true;
}

// The rows that differ between two subtrees (the leaves written, changed or removed), counted
// until they pass `limit`.
std::size_t ChangedLeaves(const NodePtr& stored, const NodePtr& now, std::size_t limit) {
    if (stored == now) return 0;
    if (!stored || !now || stored->IsLeaf() || now->IsLeaf()) {
        if (stored && now && stored->IsLeaf() && now->IsLeaf()) return SameLeaf(*stored, *now) ? 0 : 1;
        return LeafCount(stored) + LeafCount(now);
    }
    std::size_t changed = 0;
    ZipChildren(*stored, *now, [&](const std::string&, const NodePtr& a, const NodePtr& b) {
        changed += ChangedLeaves(a, b, limit - std::min(changed, limit));
        return changed <= limit;
    });
    return changed;
}

}  // namespace

Status SqliteStore::WriteChanges(const NodePtr& root, const UndoRecord& changes) {
    // The first failing step's own message, taken before a reset or the next bind clears it.
    std::optional<DatabaseError> failure;
    const auto run = [&](sqlite3_stmt* stmt) {
        const int rc = sqlite3_step(stmt);
        if (rc != SQLITE_DONE) {
            failure = DatabaseError{DatabaseErrorCode::StorageFailure,
                                    fmt::format("could not save to {}: {}", file_.string(), sqlite3_errmsg(db))};
        }
        sqlite3_reset(stmt);  // every parameter is bound anew before the next step
        return rc == SQLITE_DONE;
    };
    // The texts stay alive until their statement has run.
    const auto bind = [](sqlite3_stmt* stmt, int index, std::string_view text) {
        sqlite3_bind_text(stmt, index, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
    };
    // Each row's path text grows and shrinks on one buffer as the walk goes down.
    std::string& text = rowPath;
    std::string& value = rowValue;
    const auto upsert = [&](const Node& leaf) {
        PrimitiveText(leaf.leaf, value);
        bind(upsertLeaf, 1, text);
        bind(upsertLeaf, 2, value);
        return run(upsertLeaf);
    };
    const auto removeExact = [&] {
        bind(deleteExact, 1, text);
        return run(deleteExact);
    };
    // The rows below the path (the stored subtree was a map).
    std::string& below = rangeFrom;
    std::string& after = rangeTo;
    const auto removeBelow = [&] {
        if (text.empty()) return run(deleteAll);  // below the root: every row
        below.assign(text).push_back('/');
        after.assign(text).push_back('0');  // '0' is the byte after '/'
        bind(deleteBelow, 1, below);
        bind(deleteBelow, 2, after);
        return run(deleteBelow);
    };
    const auto descend = [&](const std::string& key) {
        const std::size_t mark = text.size();
        if (mark > 0) text += '/';
        text += key;
        return mark;
    };
    // Every leaf of a subtree that is not stored yet.
    const auto insertAll = [&](const auto& self, const Node& node) -> bool {
        if (node.IsLeaf()) return upsert(node);
        for (const auto& [key, child] : node.children) {
            const std::size_t mark = descend(key);
            const bool ok = self(self, *child);
            text.resize(mark);
            if (!ok) return false;
        }
        return true;
    };
    // Makes the rows at and below `text` go from the stored subtree to the current one; a leaf
    // that stays as it was keeps its row.
    const auto write = [&](const auto& self, const NodePtr& stored, const NodePtr& now) -> bool {
        if (stored == now) return true;  // one node: the same rows
        if (!now) return stored->IsLeaf() ? removeExact() : removeBelow();
        if (now->IsLeaf()) {
            if (stored && stored->IsLeaf() && SameLeaf(*stored, *now)) return true;
            if (stored && !stored->IsLeaf() && !removeBelow()) return false;
            return upsert(*now);
        }
        if (!stored) return insertAll(insertAll, *now);
        if (stored->IsLeaf()) return removeExact() && insertAll(insertAll, *now);
        return ZipChildren(*stored, *now, [&](const std::string& key, const NodePtr& a, const NodePtr& b) {
            const std::size_t mark = descend(key);
            const bool ok = self(self, a, b);
            text.resize(mark);
            return ok;
        });
    };
    // The places are found first, one look-up after another while the tree's nodes are still in
    // the caches, then written: the statements in between would push them out.
    places.clear();
    placeTexts.clear();
    changes.ForEach(root, [&](std::string_view path, const NodePtr& stored, const NodePtr& now) {
        places.push_back({placeTexts.size(), path.size(), &stored, &now});
        placeTexts.append(path);
    });
    for (const Place& place : places) {
        if (failure) break;
        const NodePtr& stored = *place.stored;
        const NodePtr& now = *place.now;
        text.assign(placeTexts, place.textStart, place.textSize);
        // A map mostly rewritten goes as a whole: one range delete and its rows anew cost less
        // than a statement for each changed row.
        if (stored && now && !stored->IsLeaf() && !now->IsLeaf()) {
            const std::size_t half = LeafCount(stored) / 2;
            if (ChangedLeaves(stored, now, half) > half) {
                (void)(removeBelow() && insertAll(insertAll, *now));
                continue;
            }
        }
        (void)write(write, stored, now);
    }
    if (failure) return *failure;
    return {};
}

}  // namespace platform::database
