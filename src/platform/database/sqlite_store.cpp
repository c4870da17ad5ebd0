// SQLite file, lock, load and commit.
#include "platform/database/sqlite_store.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <system_error>

namespace platform::database {

namespace {

namespace fs = std::filesystem;

constexpr int kFormatVersion = 1;

fs::path Absolute(const fs::path& p) {
    std::error_code ec;
    fs::path out = fs::absolute(p, ec);
    return ec ? p : out.lexically_normal();
}

std::string Damaged(const fs::path& file, std::string_view what) {
    return fmt::format("the database file {} is damaged or unreadable ({}); it was left as it is. Move it away to "
                       "start with an empty database, or restore a copy",
                       file.string(), what);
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

}  // namespace

SqliteStore::SqliteStore(std::filesystem::path file, int lockFd) : file_(std::move(file)), lockFd(lockFd) {}

SqliteStore::~SqliteStore() {
    for (sqlite3_stmt* stmt : {deleteExact, deleteBelow, deleteAll, insertLeaf}) sqlite3_finalize(stmt);
    if (db) sqlite3_close(db);
    if (lockFd >= 0) ::close(lockFd);  // releases the lock
}

std::unique_ptr<SqliteStore> SqliteStore::Open(const std::filesystem::path& requested) {
    const fs::path file = Absolute(requested);
    const fs::path directory = file.parent_path();
    const std::string lockPath = file.string() + ".lock";

    const int fd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) {
        throw DatabaseOpenError(fmt::format("cannot open the database in the data directory {}: {} ({})",
                                            directory.string(), std::strerror(errno), lockPath));
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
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
    std::unique_ptr<SqliteStore> store(new SqliteStore(file, fd));

    std::error_code ec;
    const bool existed = fs::exists(file, ec);
    const int flags = SQLITE_OPEN_READWRITE | (existed ? 0 : SQLITE_OPEN_CREATE);
    if (sqlite3_open_v2(file.c_str(), &store->db, flags, nullptr) != SQLITE_OK) {
        const std::string message = store->db ? sqlite3_errmsg(store->db) : "out of memory";
        throw DatabaseOpenError(existed ? Damaged(file, message)
                                        : fmt::format("cannot create the database file {}: {}", file.string(), message));
    }
    if (!existed) fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write, ec);
    sqlite3* db = store->db;

    // Refuse a damaged file before anything writes to it.
    {
        Statement check(db, "PRAGMA quick_check");
        if (check.rc != SQLITE_OK) throw DatabaseOpenError(Damaged(file, sqlite3_errmsg(db)));
        const int rc = sqlite3_step(check.get());
        if (rc != SQLITE_ROW) throw DatabaseOpenError(Damaged(file, sqlite3_errmsg(db)));
        const std::string verdict = ColumnText(check.get(), 0);
        if (verdict != "ok") throw DatabaseOpenError(Damaged(file, verdict));
    }

    int tables = 0;
    {
        Statement count(db, "SELECT count(*) FROM sqlite_master WHERE type = 'table'");
        if (count.rc != SQLITE_OK || sqlite3_step(count.get()) != SQLITE_ROW) {
            throw DatabaseOpenError(Damaged(file, sqlite3_errmsg(db)));
        }
        tables = sqlite3_column_int(count.get(), 0);
    }
    if (tables == 0) {
        // A new file (or an SQLite file holding nothing at all): give it our schema.
        const std::string schema = fmt::format(
            "BEGIN;"
            "CREATE TABLE meta (key TEXT PRIMARY KEY, value TEXT NOT NULL);"
            "INSERT INTO meta VALUES ('format', '{}');"
            "CREATE TABLE nodes (path TEXT PRIMARY KEY, value TEXT NOT NULL) WITHOUT ROWID;"
            "COMMIT;",
            kFormatVersion);
        if (Exec(db, schema.c_str()) != SQLITE_OK) {
            throw DatabaseOpenError(fmt::format("cannot create the database file {}: {}", file.string(), sqlite3_errmsg(db)));
        }
    } else {
        Statement format(db, "SELECT value FROM meta WHERE key = 'format'");
        if (format.rc != SQLITE_OK || sqlite3_step(format.get()) != SQLITE_ROW) {
            throw DatabaseOpenError(fmt::format("the file {} is not a herofield database; it was left as it is",
                                                file.string()));
        }
        const std::string version = ColumnText(format.get(), 0);
        if (version != std::to_string(kFormatVersion)) {
            throw DatabaseOpenError(fmt::format("the database file {} has format {}, which this build cannot read "
                                                "(it reads format {}); it was left as it is",
                                                file.string(), version, kFormatVersion));
        }
        Statement nodes(db, "SELECT 1 FROM nodes LIMIT 1");
        if (nodes.rc != SQLITE_OK) throw DatabaseOpenError(Damaged(file, sqlite3_errmsg(db)));
    }

    // The lock file already keeps other processes out; exclusive locking also spares SQLite
    // its shared-memory index. Every commit reaches the disk before it is acknowledged.
    if (Exec(db, "PRAGMA locking_mode = EXCLUSIVE") != SQLITE_OK || Exec(db, "PRAGMA journal_mode = WAL") != SQLITE_OK ||
        Exec(db, "PRAGMA synchronous = FULL") != SQLITE_OK) {
        throw DatabaseOpenError(Damaged(file, sqlite3_errmsg(db)));
    }
    store->Prepare();
    return store;
}

void SqliteStore::Prepare() {
    const auto prepare = [&](const char* sql, sqlite3_stmt** out) {
        if (sqlite3_prepare_v2(db, sql, -1, out, nullptr) != SQLITE_OK) {
            throw DatabaseOpenError(Damaged(file_, sqlite3_errmsg(db)));
        }
    };
    prepare("DELETE FROM nodes WHERE path = ?1", &deleteExact);
    prepare("DELETE FROM nodes WHERE path > ?1 AND path < ?2", &deleteBelow);
    prepare("DELETE FROM nodes", &deleteAll);
    prepare("INSERT INTO nodes (path, value) VALUES (?1, ?2)", &insertLeaf);
}

NodePtr SqliteStore::Load() {
    Statement rows(db, "SELECT path, value FROM nodes");
    if (rows.rc != SQLITE_OK) throw DatabaseOpenError(Damaged(file_, sqlite3_errmsg(db)));
    NodePtr root;
    int rc = SQLITE_OK;
    while ((rc = sqlite3_step(rows.get())) == SQLITE_ROW) {
        const std::string pathText = ColumnText(rows.get(), 0);
        const std::string valueText = ColumnText(rows.get(), 1);
        std::string error;
        const auto path = Path::TryParse(pathText, &error);
        if (!path || path->IsRoot()) {
            throw DatabaseOpenError(Damaged(file_, fmt::format("a stored row has the bad path \"{}\"", pathText)));
        }
        nlohmann::json value = nlohmann::json::parse(valueText, nullptr, false);
        if (value.is_discarded() || value.is_null() || value.is_structured()) {
            throw DatabaseOpenError(Damaged(file_, fmt::format("the stored value at {} is not a plain value", pathText)));
        }
        // Each path holds one leaf, and no leaf lies above another.
        bool overlap = false;
        const Node* node = root.get();
        for (std::size_t i = 0; node && i < path->size(); ++i) {
            if (node->IsLeaf()) {
                overlap = true;
                break;
            }
            auto it = node->children.find(path->keys()[i]);
            node = it == node->children.end() ? nullptr : it->second.get();
        }
        if (overlap || node) {
            throw DatabaseOpenError(Damaged(file_, fmt::format("two stored values overlap at {}", pathText)));
        }
        auto leaf = std::make_shared<Node>();
        leaf->leaf = std::move(value);
        AssignAt(root, *path, std::move(leaf));
    }
    if (rc != SQLITE_DONE) throw DatabaseOpenError(Damaged(file_, sqlite3_errmsg(db)));
    return root;
}

Status SqliteStore::Commit(const NodePtr& root, std::vector<Path> changed) {
    if (changed.empty()) return {};
    // Keep only the outermost changed paths: their descendants follow them in this order.
    std::sort(changed.begin(), changed.end());
    std::vector<Path> outer;
    for (auto& path : changed) {
        if (!outer.empty() && outer.back().IsAncestorOrSelfOf(path)) continue;
        outer.push_back(std::move(path));
    }
    if (Exec(db, "BEGIN IMMEDIATE") != SQLITE_OK) {
        return DatabaseError{DatabaseErrorCode::StorageFailure,
                             fmt::format("could not save to {}: {}", file_.string(), sqlite3_errmsg(db))};
    }
    Status status = WriteChanges(root, outer);
    if (status.ok() && Exec(db, "COMMIT") != SQLITE_OK) {
        status = DatabaseError{DatabaseErrorCode::StorageFailure,
                               fmt::format("could not save to {}: {}", file_.string(), sqlite3_errmsg(db))};
    }
    if (!status.ok()) Exec(db, "ROLLBACK");
    return status;
}

Status SqliteStore::WriteChanges(const NodePtr& root, const std::vector<Path>& changed) {
    const auto run = [&](sqlite3_stmt* stmt) {
        const int rc = sqlite3_step(stmt);
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
        return rc == SQLITE_DONE;
    };
    const auto bind = [](sqlite3_stmt* stmt, int index, const std::string& text) {
        sqlite3_bind_text(stmt, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
    };
    bool ok = true;
    for (const Path& path : changed) {
        if (path.IsRoot()) {
            ok = ok && run(deleteAll);
        } else {
            // A leaf above the changed path is gone once anything lies below it. One that is
            // still a leaf was left as it was (a removal below a leaf changes nothing), and
            // nothing above it can be a leaf: its row stays.
            for (Path up = path; ok && !up.IsRoot(); up = up.Parent()) {
                if (up != path) {
                    const NodePtr held = NodeAt(root, up);
                    if (held && held->IsLeaf()) break;
                }
                bind(deleteExact, 1, up.ToString());
                ok = run(deleteExact);
            }
            const std::string text = path.ToString();
            bind(deleteBelow, 1, text + "/");
            bind(deleteBelow, 2, text + "0");  // '0' is the byte after '/'
            ok = ok && run(deleteBelow);
        }
        if (!ok) break;
        ForEachLeaf(NodeAt(root, path), path, [&](const Path& leafPath, const nlohmann::json& value) {
            if (!ok) return;
            bind(insertLeaf, 1, leafPath.ToString());
            bind(insertLeaf, 2, value.dump());
            ok = run(insertLeaf);
        });
        if (!ok) break;
    }
    if (ok) return {};
    return DatabaseError{DatabaseErrorCode::StorageFailure,
                         fmt::format("could not save to {}: {}", file_.string(), sqlite3_errmsg(db))};
}

}  // namespace platform::database
