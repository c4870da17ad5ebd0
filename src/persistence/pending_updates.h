// The queue of writes waiting for the next flush: for each user, path below the user node ->
// the latest value written there. A later write of a path replaces the earlier value, and
// overlapping paths are folded together the way the database would apply them in order (a
// write of "heroes/0" replaces what was queued below it; a write below a queued "heroes/0"
// goes into that value), so a batch never holds a path together with one of its ancestors.
//
// Each entry belongs to the user it was queued for: a batch is taken, and goes back, per user.
// Batches on their way to the database are flushes of the queue and immediate writes alike; an
// immediate write takes with it what is queued at, above or below its paths, so no older value
// of those paths can land after it. A batch that fails goes back to the front of the queue as
// what happened since it was taken left it: whatever was dropped meanwhile (a branch rewritten
// whole) stays dropped, and whatever a later batch wrote stays written, so a late failure never
// brings back a write into a node that has since moved, nor an older value over a newer one.
#pragma once

#include <array>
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

    // A batch on its way to the database, as the multi-path update it is written with (an object:
    // path text below the user node -> value, in the order of `Batch`); `ticket` names it to
    // `Requeue` or `Sent`.
    struct Sending {
        nlohmann::json batch;
        std::uint64_t ticket = 0;
    };
    // `Take`, remembering the batch as in flight until it is requeued or sent.
    [[nodiscard]] Sending TakeToSend(const std::string& userId);
    // An immediate write of `updates` as a batch in flight: what is queued for `userId` at, above
    // or below its paths, with `updates` folded over it. Refuses (returns the reason, takes
    // nothing) a path or value that `Put` would refuse.
    [[nodiscard]] std::optional<std::string> TakeWith(const std::string& userId, const Batch& updates, Sending& sending);
    // Puts a failed batch back at the front of the queue, less what was dropped at or below a
    // path since it was taken and with what later batches wrote inside its nodes.
    void Requeue(const std::string& userId, const Sending& sending);
    // The batch reached the database.
    void Sent(const std::string& userId, std::uint64_t ticket);
    // Takes back the room of a batch once it is sent or requeued: the next batches are built in it.
    void Recycle(Sending&& sending);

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
    // A drop (no value) or a write of a batch sent, made while a batch of the user was in flight.
    struct LaterChange {
        std::uint64_t sequence = 0;
        platform::database::Path path;
        std::optional<nlohmann::json> written;
    };

    void Insert(Queue& queue, const platform::database::Path& path, nlohmann::json value);
    // The reason `value` may not be queued at `path`, or none (and `parsed` holds the path).
    [[nodiscard]] static std::optional<std::string> Check(std::string_view path, const nlohmann::json& value,
                                                          platform::database::Path& parsed);
    // Marks `batch` as in flight under a new ticket.
    [[nodiscard]] Sending Launch(const std::string& userId, Queue batch);
    // `batch` as the changes made after `ticket` left it.
    [[nodiscard]] Batch AsLaterChangesLeftIt(const std::string& userId, const nlohmann::json& batch, std::uint64_t ticket) const;

    std::map<std::string, Queue> queues;
    // The last paths `Put` parsed: the per-kill writes name the same few again and again.
    struct KeptPath {
        bool used = false;
        std::string text;
        platform::database::Path path;
    };
    std::array<KeptPath, 4> keptPaths;
    std::size_t nextKept = 0;
    std::uint64_t sequence = 0;
    // Entries of batches sent, kept for the entries queued after them (the per-kill writes queue
    // the same few paths again after every flush).
    static constexpr std::size_t kSpareEntries = 8;
    std::vector<Queue::node_type> spareEntries;
    // The updates of batches settled and their entries (path texts keep their room), taken by the
    // batches launched after them.
    std::vector<nlohmann::json> spareBatches;
    std::vector<nlohmann::json::object_t::node_type> spareTexts;
    // Per user: the tickets of batches in flight, and the changes made while any was. A user's
    // entries (and `queues`') stay once made, empty when nothing is queued or in flight, so the
    // writes after each flush find them.
    std::map<std::string, std::vector<std::uint64_t>> inFlight;
    std::map<std::string, std::vector<LaterChange>> changesInFlight;
};

}  // namespace game
