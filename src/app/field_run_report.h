// What `herofield run` prints of the field: the field entered ("entered field 1 (Meadow)") or
// why none was (a last field not in the catalogue or above the account's level), every later
// field change, the player's hero once it stands on the field with the HP, MP and running
// cool-downs it resumed ("hero Squire: HP 87 %, MP 41 %, 2 skills cooling down"), and at the end
// a summary of the play: the kills rewarded and the gold they paid, the last gold per minute, the
// experience and level before and after with the level-ups, how often the player's hero died, the
// items won by rarity (how many were sold at once or refused for a full inventory) with the
// inventory's fill at the end, the other heroes on the field (players by type and nickname, the
// player's party as LocalPartyMember, bots by enhancement level), the bots that gave way to
// players, each departure with what took its place, and the pace of the run.
#pragma once

#include <array>
#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "engine/event.h"
#include "engine/ref.h"
#include "engine/world.h"

namespace game {
class FieldManager;
class HeroProcessor;
}  // namespace game

namespace app {

class FieldRunReport {
public:
    // `world` and `out` must outlive the report. Listens from now on.
    FieldRunReport(engine::World& world, std::ostream& out);

    // Looks at the field after a frame: once the field manager has run its entry, prints the
    // field entered or why none was, and takes the account's level and experience as the start;
    // then counts a death of the player's hero, and once the player's hero has started prints its
    // line. Call it after every frame: a hero that died and came back between two calls is not
    // counted.
    void Check();
    // The hero's line: its kind's English name, HP and MP as percents of the maxima, and how many
    // of its skills are cooling down.
    [[nodiscard]] static std::string HeroLine(const game::HeroProcessor& hero);
    // The summary's lines, without the pace.
    [[nodiscard]] std::vector<std::string> SummaryLines() const;
    // "600.00 s of game time in 2.10 s of wall time, 285.7 game seconds per wall second".
    [[nodiscard]] static std::string PaceLine(double gameSeconds, double wallSeconds);
    // "field: other heroes: Lee (LocalPartyMember), Kim (OtherPlayer), 9 bots (+0 x4, +1 x5)";
    // "no players", "no bots".
    [[nodiscard]] std::string OtherHeroesLine() const;
    // "field: bots replaced: Bot1 by Lee, Bot4 by Kim's party"; "none".
    [[nodiscard]] std::string BotsReplacedLine() const;
    // "field: departures: Kim for Bot7 (a bot), Lee and Park for Moe"; "none". A place whose new
    // hero could not be spawned is "for nobody".
    [[nodiscard]] std::string DeparturesLine() const;
    // Prints the summary and the pace.
    void PrintSummary(double gameSeconds, double wallSeconds) const;

    // Why the entry found no field: the last field is not in the catalogue, or is above the
    // account's level, or the catalogue is empty, or no player is signed in.
    [[nodiscard]] std::string NoFieldReason() const;

private:
    struct ItemCounts {
        std::int64_t won = 0;
        std::int64_t soldAtOnce = 0;
        std::int64_t refused = 0;
    };
    struct Account {
        std::int32_t level = 1;
        std::int64_t exp = 0;
    };
    [[nodiscard]] Account ReadAccount() const;
    void WatchPlayerHero(game::FieldManager* field);
    void ReportPlayerHero(game::FieldManager& field);

    engine::World& world;
    std::ostream& out;
    bool entryReported = false;
    bool heroReported = false;
    engine::Ref<game::HeroProcessor> heroSeen;  // the player's hero, once it appeared
    std::int64_t heroSeenFrame = 0;
    Account start;
    std::int64_t kills = 0;
    std::int64_t gold = 0;
    std::int64_t heroDeaths = 0;
    bool heroWasDead = false;
    std::array<ItemCounts, 4> items{};  // by ItemRarity
    std::vector<std::string> botsReplaced;  // as printed
    std::vector<std::string> departures;    // as printed
    engine::Subscription rewarded;
    engine::Subscription handedOver;
    engine::Subscription fieldChanged;
};

}  // namespace app
