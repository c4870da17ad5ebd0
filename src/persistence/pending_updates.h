// The queue of writes waiting for the next flush: for each user, path below the user node ->
// the latest value written there. A later write of a path replaces the earlier value, and
// overlapping paths are folded together the way the database would apply them in order (a
// write of "heroes/0" replaces what was queued below it; a write below a queued "heroes/0"
// goes into that value), so a batch never holds a path together with one of its ancestors.
//
// Each entry belongs to the user it was queued for: a batch is taken, and goes back, per user.
// A batch taken to be sent remembers where the queue stood; if it fails and goes back, whatever
// was dropped from the queue meanwhile (a branch rewritten whole) stays dropped, so a late
// failure never brings back a write into a node that has since moved.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <set>
#include <utility>
#include <vector>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "platform/database/path.h"

namespace game {

class PendingUpdates {
public:
    // Path text below the user node -> value (null removes), as one multi-path update takes it.
    using Batch = std::map<std::string, nlohmann::json>;

    // Queues `value` at `path` below `userId`'s node. Refuses (returns the reason, queues
    // nothing) a malformed path or the user node itself, and a value the database would refuse
    // (a bad key inside it, a number that is not finite, a text that is not UTF-8), so that one
    // bad write can never keep a whole batch from being accepted.
    [[nodiscard]] std::optional<std::string> Put(const std::string& userId, std::string_view path, nlohmann::json value);

    // Empties `userId`'s queue and returns what it held.
    [[nodiscard]] Batch Take(const std::string& userId);
    // Puts a batch that could not be sent back under what was queued for `userId` since it was
    // taken: for a path written again meanwhile the newer value wins.
    void Requeue(const std::string& userId, const Batch& batch);

    // A batch on its way to the database; `ticket` names it to `Requeue` or `Sent`.
    struct Sending {
        Batch batch;
        std::uint64_t ticket = 0;
    };
    // `Take`, remembering the batch as in flight until it is requeued or sent.
    [[nodiscard]] Sending TakeToSend(const std::string& userId);
    // Puts a failed batch back, less what was dropped at or below a path since it was taken.
    void Requeue(const std::string& userId, const Sending& sending);
    // The batch reached the database.
    void Sent(const std::string& userId, std::uint64_t ticket);

    // Drops the entries of `userId` at or below `path` ("" for all of them); returns how many.
    std::size_t DropUnder(const std::string& userId, std::string_view path = "");
    // Drops the entries of every user but `userId` (of every user when it is empty); returns
    // how many.
    std::size_t DropAllBut(const std::string& userId);

    [[nodiscard]] bool Empty(const std::string& userId) const;
    [[nodiscard]] std::size_t Count(const std::string& userId) const;
    [[nodiscard]] std::size_t TotalCount() const;
    // The queued value at exactly `path`, or null when nothing is queued there.
    [[nodiscard]] const nlohmann::json* Find(const std::string& userId, std::string_view path) const;

private:
    using Queue = std::map<platform::database::Path, nlohmann::json>;
    static void Insert(Queue& queue, const platform::database::Path& path, nlohmann::json value);
    // Removes from `batch` what the drops made after `ticket` cover.
    [[nodiscard]] Batch WithoutLaterDrops(const std::string& userId, const Batch& batch, std::uint64_t ticket) const;

    std::map<std::string, Queue> queues;
    std::uint64_t sequence = 0;
    // Per user: the tickets of batches in flight, and the drops made while any was.
    std::map<std::string, std::set<std::uint64_t>> inFlight;
    std::map<std::string, std::vector<std::pair<std::uint64_t, platform::database::Path>>> dropsInFlight;
};

}  // namespace game
