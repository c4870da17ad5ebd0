// References: locations and the operations that go through their client.
#include "platform/database/reference.h"

#include <fmt/format.h>

#include "platform/database/client_core.h"

namespace platform::database {

namespace {

// Turns path text into a Location and runs operations through the client that a Reference holds
// weakly. Moving around the tree needs no client: each step copies the weak pointer and builds a
// new Location, and a bad key gives an Invalid one that carries its error along. An operation
// first locks the client, then hands it the Location as it is, Invalid included, so refusing a bad
// path is left to the client. When the client is gone, reads and writes return a Disconnected
// failure and listeners an empty registration.
constexpr std::string_view kInfoKey = ".info";

// Callers spell out T, since an empty argument list gives nothing to deduce it from.
template <typename T>
engine::Task<T> NoClient() {
    return engine::Task<T>::FromException(std::make_exception_ptr(DatabaseException(
        DatabaseError{DatabaseErrorCode::Disconnected, "the database client of this reference is gone"})));
}

Location InvalidAt(std::string error) {
    Location where;
    where.kind = Location::Kind::Invalid;
    where.error = std::move(error);
    return where;
}

}  // namespace

Location Location::Parse(std::string_view text) {
    std::string_view trimmed = text;
    while (!trimmed.empty() && trimmed.front() == '/') trimmed.remove_prefix(1);
    while (!trimmed.empty() && trimmed.back() == '/') trimmed.remove_suffix(1);
    // The slashes are trimmed for this test alone: "/.info/serverTimeOffset/" matches, while
    // ".info" and ".info/x" are refused. The added "/" keeps a key such as ".information" out of
    // this branch, so it goes on to Path::TryParse like other text.
    if (trimmed == kInfoKey || trimmed.starts_with(std::string(kInfoKey) + "/")) {
        if (trimmed == Reference::kServerTimeOffsetPath) {
            Location where;
            where.kind = Kind::ServerTimeOffset;
            return where;
        }
        return InvalidAt(fmt::format("invalid path \"{}\": only {} exists under {}", text,
                                     Reference::kServerTimeOffsetPath, kInfoKey));
    }
    std::string error;
    auto path = Path::TryParse(text, &error);
    if (!path) return InvalidAt(std::move(error));
    Location where;
    where.path = *std::move(path);
    return where;
}

std::string Location::Describe() const {
    switch (kind) {
        case Kind::Tree: return path.Describe();
        case Kind::ServerTimeOffset: return std::string(Reference::kServerTimeOffsetPath);
        case Kind::Invalid: break;
    }
    return "(invalid path)";
}

Reference Reference::Child(std::string_view relativePath) const {
    switch (location.kind) {
        // The first error is kept: a chain of children under a bad reference still reports the key
        // that broke it.
        case Location::Kind::Invalid:
            return *this;
        case Location::Kind::ServerTimeOffset:
            return Reference(core, InvalidAt(fmt::format("{} has no children", kServerTimeOffsetPath)));
        case Location::Kind::Tree:
            break;
    }
    // Only Location::Parse knows the .info paths, so Child(".info/serverTimeOffset") reaches the
    // offset node from the root; below the root the text is parsed as a plain path.
    if (location.path.IsRoot()) return Reference(core, Location::Parse(relativePath));
    std::string error;
    auto relative = Path::TryParse(relativePath, &error);
    if (!relative) return Reference(core, InvalidAt(std::move(error)));
    Location where;
    where.path = location.path.Child(*relative);
    return Reference(core, std::move(where));
}

Reference Reference::ChildKey(std::string_view key) const {
    if (location.kind == Location::Kind::Invalid) return *this;
    if (location.kind == Location::Kind::ServerTimeOffset) {
        return Reference(core, InvalidAt(fmt::format("{} has no children", kServerTimeOffsetPath)));
    }
    // The key is checked whole, not split: "a/b" is refused here, where Child would go down two
    // levels.
    if (auto problem = KeyProblem(key)) {
        return Reference(core, InvalidAt(fmt::format("invalid child of {}: {}", location.Describe(), *problem)));
    }
    Location where;
    where.path = location.path.ChildKey(std::string(key));
    return Reference(core, std::move(where));
}

Reference Reference::Parent() const {
    if (location.kind == Location::Kind::Invalid) return *this;
    // The parent is the root and not ".info", which Location::Parse does not accept by itself.
    if (location.kind == Location::Kind::ServerTimeOffset) return Root();
    Location where;
    where.path = location.path.Parent();
    return Reference(core, std::move(where));
}

Reference Reference::Root() const { return Reference(core, Location()); }

std::string Reference::Key() const {
    switch (location.kind) {
        case Location::Kind::Tree: return std::string(location.path.Key());
        case Location::Kind::ServerTimeOffset: return "serverTimeOffset";
        case Location::Kind::Invalid: break;
    }
    return {};
}

std::string Reference::PathText() const {
    switch (location.kind) {
        case Location::Kind::Tree: return location.path.ToString();
        case Location::Kind::ServerTimeOffset: return std::string(kServerTimeOffsetPath);
        // An Invalid location gives the same empty text as the root, so the text alone does not
        // tell them apart.
        case Location::Kind::Invalid: break;
    }
    return {};
}

engine::Task<Snapshot> Reference::GetValue() const {
    // The locked pointer keeps the client alive until the call returns; a test of HasClient()
    // alone would not.
    auto c = core.lock();
    return c ? c->Read(location) : NoClient<Snapshot>();
}

engine::Task<void> Reference::SetValue(const nlohmann::json& value) const {
    auto c = core.lock();
    return c ? c->Write(location, WriteKind::Set, value) : NoClient<void>();
}

engine::Task<void> Reference::UpdateChildren(const nlohmann::json& children) const {
    auto c = core.lock();
    return c ? c->Write(location, WriteKind::Update, children) : NoClient<void>();
}

engine::Task<void> Reference::RemoveValue() const {
    // Write takes a value for every kind, so a removal passes this null, built once on first use.
    static const nlohmann::json kNothing;
    auto c = core.lock();
    return c ? c->Write(location, WriteKind::Remove, kNothing) : NoClient<void>();
}

engine::Task<TransactionResult> Reference::RunTransaction(TransactionFunction function) const {
    auto c = core.lock();
    return c ? c->Transact(location, std::move(function)) : NoClient<TransactionResult>();
}

ListenerRegistration Reference::AddValueListener(ValueListener listener) const {
    auto c = core.lock();
    // No error is reported here: the listener is dropped without being called.
    if (!c) return {};
    return ListenerRegistration(c, c->AddValueListener(location, std::move(listener)));
}

ListenerRegistration Reference::AddChildListener(ChildListener listener) const {
    auto c = core.lock();
    if (!c) return {};
    return ListenerRegistration(c, c->AddChildListener(location, std::move(listener)));
}

}  // namespace platform::database
