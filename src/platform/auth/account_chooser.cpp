// Console and scripted account choosers.
#include "platform/auth/account_chooser.h"

#include <fmt/format.h>

#include <istream>
#include <optional>
#include <ostream>

#include "engine/text.h"

namespace platform {

// Turns a list of local accounts into one AccountChoice, either by matching a preset name or by
// asking on a terminal. The scripted chooser normalises both its own name and each stored e-mail
// before comparing them, and an empty name makes it cancel. The console chooser first loops over
// the numbered list, then over the new account's name and display name. Both report through `done`
// before Choose returns.
ScriptedAccountChooser::ScriptedAccountChooser(std::string accountName, std::string displayName)
    : name(NormalizeAccountName(accountName)), displayName(std::move(displayName)) {
    // `this->` is needed: the parameter hides the member and has already been moved from.
    if (this->displayName.empty()) this->displayName = DisplayNameFor(name);
}

std::string ScriptedAccountChooser::DisplayNameFor(std::string_view accountName) {
    const std::string normalized = NormalizeAccountName(accountName);
    return normalized.substr(0, normalized.find('@'));
}

ScriptedAccountChooser ScriptedAccountChooser::Cancelling() { return ScriptedAccountChooser(); }

void ScriptedAccountChooser::Choose(const std::vector<LocalAccount>& accounts, Done done) {
    ++timesShown;
    if (name.empty()) {
        done(AccountChoice::Cancelled());
        return;
    }
    for (const LocalAccount& account : accounts) {
        if (NormalizeAccountName(account.email) == name) {
            done(AccountChoice::Existing(account.id));
            return;
        }
    }
    done(AccountChoice::AddNew(name, displayName));
}

bool ScriptedAccountChooser::AcceptsKeptAccount(const LocalAccount& account) const {
    // The empty test keeps a cancelling chooser from matching an account whose normalised e-mail
    // is empty too.
    return !name.empty() && NormalizeAccountName(account.email) == name;
}

void ConsoleAccountChooser::Choose(const std::vector<LocalAccount>& accounts, Done done) { done(Ask(accounts)); }

AccountChoice ConsoleAccountChooser::Ask(const std::vector<LocalAccount>& accounts) {
    auto prompt = [&](std::string_view question) -> std::optional<std::string> {
        out << question << std::flush;
        std::string line;
        if (!std::getline(in, line)) return std::nullopt;
        return engine::text::Trim(line);
    };
    out << "Choose an account to sign in with:\n";
    for (std::size_t i = 0; i < accounts.size(); ++i) {
        out << fmt::format("  {}) {} <{}>\n", i + 1, accounts[i].displayName, accounts[i].email);
    }
    out << "  a) Add an account\n  c) Cancel\n";
    while (true) {
        const std::optional<std::string> answer = prompt("> ");
        if (!answer || answer->empty() || *answer == "c" || *answer == "C") return AccountChoice::Cancelled();
        if (*answer == "a" || *answer == "A") break;
        std::size_t pick = 0;
        // An empty answer has already cancelled, so this means digits only. The length limit keeps
        // stoul in range: "99999" is parsed, while "100000" leaves pick at 0 and the question is
        // asked again.
        const bool numeric = answer->find_first_not_of("0123456789") == std::string::npos && answer->size() < 6;
        if (numeric) pick = std::stoul(*answer);
        if (pick >= 1 && pick <= accounts.size()) return AccountChoice::Existing(accounts[pick - 1].id);
        out << fmt::format("Type a number from 1 to {}, a to add an account or c to cancel.\n", accounts.size());
    }
    std::string email;
    while (true) {
        const std::optional<std::string> answer = prompt("Account name (like name@example.com): ");
        if (!answer || answer->empty()) return AccountChoice::Cancelled();
        email = NormalizeAccountName(*answer);
        // The normalised form is what gets checked, and the same form goes into the choice.
        const std::optional<std::string> bad = AccountEmailError(email);
        if (!bad) break;
        out << *bad << ".\n";
    }
    while (true) {
        const std::optional<std::string> answer = prompt("Display name: ");
        if (!answer || answer->empty()) return AccountChoice::Cancelled();
        const std::optional<std::string> bad = DisplayNameError(*answer);
        if (!bad) return AccountChoice::AddNew(email, *answer);
        out << *bad << ".\n";
    }
}

}  // namespace platform
