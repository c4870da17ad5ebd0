// The durable form of the tree: one SQLite file with one row per leaf (its path and its value
// as JSON text), held with an exclusive lock for as long as the store is open.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/database/database_error.h"
#include "platform/database/node.h"
#include "platform/database/path.h"

struct sqlite3;
struct sqlite3_stmt;

namespace platform::database {

class SqliteStore {
public:
    // Opens or creates the file and takes its lock. Throws DatabaseOpenError when another
    // process (or another store in this one) holds the lock, naming the directory, and when the
    // file is damaged, unreadable or not one of ours, naming the file; the file is left as it is.
    [[nodiscard]] static std::unique_ptr<SqliteStore> Open(const std::filesystem::path& file);
    SqliteStore(const SqliteStore&) = delete;
    SqliteStore& operator=(const SqliteStore&) = delete;
    ~SqliteStore();

    // The whole stored tree. Throws DatabaseOpenError when a row is damaged.
    [[nodiscard]] NodePtr Load();

    // Makes the stored tree equal `root` at each of `changed` (and below), in one transaction.
    // Nothing is changed on disk when it fails.
    [[nodiscard]] Status Commit(const NodePtr& root, std::vector<Path> changed);

    [[nodiscard]] const std::filesystem::path& file() const { return file_; }

private:
    SqliteStore(std::filesystem::path file, int lockFd);
    void Prepare();
    [[nodiscard]] Status WriteChanges(const NodePtr& root, const std::vector<Path>& changed);

    std::filesystem::path file_;
    int lockFd = -1;
    sqlite3* db = nullptr;
    sqlite3_stmt* deleteExact = nullptr;
    sqlite3_stmt* deleteBelow = nullptr;
    sqlite3_stmt* deleteAll = nullptr;
    sqlite3_stmt* insertLeaf = nullptr;
};

}  // namespace platform::database
