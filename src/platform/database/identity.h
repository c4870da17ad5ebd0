// Who a request is from: a signed-in user (by user id), a client that is not signed in, or the
// operator side (the program's admin command and tests), which the access rules do not limit.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace platform::database {

class Identity {
public:
    Identity() = default;  // not signed in

    [[nodiscard]] static Identity Anonymous() { return Identity(); }
    [[nodiscard]] static Identity User(std::string userId) { return Identity(Kind::User, std::move(userId)); }
    [[nodiscard]] static Identity Operator() { return Identity(Kind::Operator, {}); }
    // A user id or none (not signed in).
    [[nodiscard]] static Identity FromUserId(const std::optional<std::string>& userId) {
        return userId ? User(*userId) : Anonymous();
    }

    // Becomes the user `userId` (or not signed in), its text written into the room it has.
    void AssignUser(std::string_view userId) {
        kind = Kind::User;
        uid.assign(userId);
    }
    void AssignAnonymous() {
        kind = Kind::Anonymous;
        uid.clear();
    }

    [[nodiscard]] bool IsOperator() const { return kind == Kind::Operator; }
    [[nodiscard]] bool IsSignedIn() const { return kind == Kind::User; }
    // The user id; empty unless signed in.
    [[nodiscard]] const std::string& userId() const { return uid; }
    [[nodiscard]] bool IsUser(std::string_view id) const { return kind == Kind::User && uid == id; }
    // For messages: "user abc", "a client that is not signed in", "the operator".
    [[nodiscard]] std::string Describe() const {
        switch (kind) {
            case Kind::User: return "user " + uid;
            case Kind::Operator: return "the operator";
            case Kind::Anonymous: break;
        }
        return "a client that is not signed in";
    }

    friend bool operator==(const Identity&, const Identity&) = default;

private:
    enum class Kind { Anonymous, User, Operator };
    Identity(Kind kind, std::string uid) : kind(kind), uid(std::move(uid)) {}
    Kind kind = Kind::Anonymous;
    std::string uid;
};

}  // namespace platform::database
