// The device's account chooser: shown by the device account sign-in when no authorisation is
// kept. It offers this desktop user's local accounts, adding one, and cancelling. Front ends
// implement it: a console prompt for the terminal, a scripted pick for non-interactive runs,
// and later a panel of the windowed front end.
#pragma once

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

#include "platform/auth/local_account_store.h"

namespace platform {

struct AccountChoice {
    enum class Kind : std::uint8_t { Existing, AddNew, Cancelled };
    Kind kind = Kind::Cancelled;
    std::string accountId;    // Existing
    std::string email;        // AddNew
    std::string displayName;  // AddNew

    static AccountChoice Existing(std::string id) { return {Kind::Existing, std::move(id), {}, {}}; }
    static AccountChoice AddNew(std::string email, std::string displayName) {
        return {Kind::AddNew, {}, std::move(email), std::move(displayName)};
    }
    static AccountChoice Cancelled() { return {}; }
};

class AccountChooser {
public:
    using Done = std::function<void(AccountChoice)>;
    virtual ~AccountChooser() = default;
    // Offers `accounts` (possibly none) and reports the choice by calling `done` exactly once,
    // during this call or on a later frame (a panel waits for a click). The sign-in client
    // validates a new account and fails the sign-in with the reason if it is refused.
    virtual void Choose(const std::vector<LocalAccount>& accounts, Done done) = 0;
    // Whether a kept authorisation of `account` may answer without showing the chooser. A
    // chooser scripted for one account refuses any other, so it is never signed in as someone
    // else by an old authorisation.
    [[nodiscard]] virtual bool AcceptsKeptAccount(const LocalAccount& /*account*/) const { return true; }
};

// Picks the account named on the command line, or adds it when it does not exist yet (with
// the name's part before the @ as display name unless one is given). Never asks anyone.
class ScriptedAccountChooser final : public AccountChooser {
public:
    explicit ScriptedAccountChooser(std::string accountName, std::string displayName = {});
    // The display name an account added for `accountName` takes: its part before the @.
    [[nodiscard]] static std::string DisplayNameFor(std::string_view accountName);
    // A chooser that is always cancelled.
    static ScriptedAccountChooser Cancelling();

    void Choose(const std::vector<LocalAccount>& accounts, Done done) override;
    [[nodiscard]] bool AcceptsKeptAccount(const LocalAccount& account) const override;
    // How often the chooser was shown: a kept authorisation skips it.
    [[nodiscard]] int TimesShown() const { return timesShown; }

private:
    ScriptedAccountChooser() = default;
    std::string name;  // normalised; empty: cancel
    std::string displayName;
    int timesShown = 0;
};

// Asks on a terminal: a numbered list, "a" to add an account (name and display name are asked
// until valid), "c", an empty answer or the end of input to cancel. `in` and `out` must outlive
// the chooser.
class ConsoleAccountChooser final : public AccountChooser {
public:
    ConsoleAccountChooser(std::istream& in, std::ostream& out) : in(in), out(out) {}
    void Choose(const std::vector<LocalAccount>& accounts, Done done) override;

private:
    AccountChoice Ask(const std::vector<LocalAccount>& accounts);
    std::istream& in;
    std::ostream& out;
};

}  // namespace platform
