// Errors of the database: a code that callers may branch on and a message that says what went
// wrong and names the path or key involved. Server calls return them in a Result; the client's
// tasks fail with a DatabaseException carrying one.
#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <variant>

#include "engine/task.h"

namespace platform::database {

enum class DatabaseErrorCode : std::uint8_t {
    InvalidPath,       // a malformed path or key, in a path or inside a written value
    InvalidValue,      // a value the tree cannot hold (not finite, not UTF-8, wrong shape)
    PermissionDenied,  // refused by the access rules
    OperationFailed,   // a failure injected by a test, or a transaction function that threw
    StorageFailure,    // the durable file could not be written
    Disconnected,      // the client was shut down before the request completed
};

[[nodiscard]] std::string_view ToString(DatabaseErrorCode code);

struct DatabaseError {
    DatabaseErrorCode code = DatabaseErrorCode::OperationFailed;
    std::string message;
};

// The failure of a database request, as a task carries it.
class DatabaseException : public engine::TaskError {
public:
    explicit DatabaseException(DatabaseError error) : engine::TaskError(error.message), error_(std::move(error)) {}
    [[nodiscard]] const DatabaseError& error() const { return error_; }
    [[nodiscard]] DatabaseErrorCode code() const { return error_.code; }

private:
    DatabaseError error_;
};

// A malformed path handed to an accessor that cannot report it otherwise (Snapshot::Child).
class InvalidPathError : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

// The durable file could not be opened: locked by another process, damaged or unreadable.
class DatabaseOpenError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A value or an error.
template <typename T>
class [[nodiscard]] Result {
public:
    Result(T value) : state(std::move(value)) {}  // NOLINT: implicit on purpose
    Result(DatabaseError error) : state(std::move(error)) {}  // NOLINT

    [[nodiscard]] bool ok() const { return state.index() == 0; }
    explicit operator bool() const { return ok(); }
    // REQUIRES: ok()
    [[nodiscard]] const T& value() const& { return std::get<0>(state); }
    [[nodiscard]] T&& value() && { return std::get<0>(std::move(state)); }
    // REQUIRES: !ok()
    [[nodiscard]] const DatabaseError& error() const { return std::get<1>(state); }

private:
    std::variant<T, DatabaseError> state;
};

// Success or an error.
class [[nodiscard]] Status {
public:
    Status() = default;
    Status(DatabaseError error) : error_(std::move(error)) {}  // NOLINT
    [[nodiscard]] bool ok() const { return !error_.has_value(); }
    explicit operator bool() const { return ok(); }
    // REQUIRES: !ok()
    [[nodiscard]] const DatabaseError& error() const { return *error_; }

private:
    std::optional<DatabaseError> error_;
};

}  // namespace platform::database
