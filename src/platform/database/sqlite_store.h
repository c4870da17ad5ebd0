// The durable form of the tree: one SQLite file with one row per leaf (its path and its value
// as JSON text), held with an exclusive lock for as long as the store is open.
#pragma once

#include <cstdint>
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

// How a store opens its file: to play on it, or only to read it (nothing is created, written
// or checkpointed, and a write-ahead log beside the file is read, never discarded).
enum class StoreAccess : std::uint8_t { ReadWrite, ReadOnly };

class SqliteStore {
public:
    // Opens the file, or creates it when absent (read-write only), and takes its lock. Throws
    // DatabaseOpenError, naming the directory when another process (or another store in this
    // one) holds the lock or the directory cannot be used, and naming the file when it cannot
    // be written (read-write), is empty, is locked by another program, is damaged, or is not one
    // of ours. The file is left as it is; the schema goes only into a file this open created.
    [[nodiscard]] static std::unique_ptr<SqliteStore> Open(const std::filesystem::path& file,
                                                           StoreAccess access = StoreAccess::ReadWrite);
    SqliteStore(const SqliteStore&) = delete;
    SqliteStore& operator=(const SqliteStore&) = delete;
    ~SqliteStore();

    // The whole stored tree. Throws DatabaseOpenError when a row is damaged.
    [[nodiscard]] NodePtr Load();

    // Makes the stored tree equal `root` at each place of `changes` (and below), in one
    // transaction: `changes` holds what is stored there now, so only rows that exist are
    // deleted, and a leaf written over a leaf is one upsert. Nothing is changed on disk when it
    // fails.
    [[nodiscard]] Status Commit(const NodePtr& root, const UndoRecord& changes);

    [[nodiscard]] const std::filesystem::path& file() const { return file_; }

private:
    SqliteStore(std::filesystem::path file, int lockFd, StoreAccess access);
    void OpenExisting();
    void Prepare();
    [[nodiscard]] Status WriteChanges(const NodePtr& root, const UndoRecord& changes);

    std::filesystem::path file_;
    int lockFd = -1;
    StoreAccess access;
    sqlite3* db = nullptr;
    sqlite3_stmt* deleteExact = nullptr;
    sqlite3_stmt* deleteBelow = nullptr;
    sqlite3_stmt* deleteAll = nullptr;
    sqlite3_stmt* upsertLeaf = nullptr;
    // The places of the commit being written (their path texts one after another in
    // `placeTexts`), kept with their room between commits. The subtrees are the undo record's
    // and the tree's, which do not change while it runs.
    struct Place {
        std::size_t textStart;
        std::size_t textSize;
        const NodePtr* stored;
        const NodePtr* now;
    };
    std::vector<Place> places;
    std::string placeTexts;
    // A row's path and value texts and a range's bounds, kept with their room as well.
    std::string rowPath;
    std::string rowValue;
    std::string rangeFrom;
    std::string rangeTo;
};

}  // namespace platform::database
