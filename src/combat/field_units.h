// The field's registries of live heroes and live monsters, as the combat runtime reads them.
// Each list is one object for the field's whole life: a combat component keeps a pointer to it
// and sees later joins and leaves. A unit is listed at most once; a listed unit that has been
// destroyed reads as none, so callers test each entry (and whether it is dead) themselves.
#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

#include "engine/ref.h"

namespace game {

class HeroProcessor;
class MonsterProcessor;

template <typename T>
class FieldUnitList {
public:
    // Appends the unit when it is not listed yet; false when it was.
    bool Add(T& unit) {
        if (Contains(&unit)) return false;
        entries.emplace_back(&unit);
        return true;
    }
    // Removes the unit when listed; false when it was not.
    bool Remove(T& unit) {
        const auto it = std::find_if(entries.begin(), entries.end(), [&unit](const engine::Ref<T>& e) { return e.Get() == &unit; });
        if (it == entries.end()) return false;
        entries.erase(it);
        return true;
    }
    void Clear() { entries.clear(); }
    [[nodiscard]] bool Contains(const T* unit) const {
        if (unit == nullptr) return false;
        return std::any_of(entries.begin(), entries.end(), [unit](const engine::Ref<T>& e) { return e.Get() == unit; });
    }
    // Entries in list order; an entry reads as none once its unit is destroyed.
    [[nodiscard]] const std::vector<engine::Ref<T>>& Entries() const { return entries; }
    [[nodiscard]] std::size_t size() const { return entries.size(); }
    [[nodiscard]] bool empty() const { return entries.empty(); }

    // Calls `visit(T&)` for each unit listed when the pass began that still exists and is still
    // listed when its turn comes: a death in the middle of the pass unregisters a unit, and
    // what joins during the pass waits for the next one.
    template <typename Visit>
    void ForEach(Visit&& visit) const {
        if (passing) {  // a pass inside a pass takes a list of its own
            const std::vector<engine::Ref<T>> inner = entries;
            VisitEach(inner, visit);
            return;
        }
        passing = true;
        pass.assign(entries.begin(), entries.end());  // keeps its room from pass to pass
        struct Done {
            const FieldUnitList& list;
            ~Done() {
                list.pass.clear();
                list.passing = false;
            }
        } done{*this};
        VisitEach(pass, visit);
    }

private:
    template <typename Visitor>
    void VisitEach(const std::vector<engine::Ref<T>>& units, Visitor& visit) const {
        for (const engine::Ref<T>& entry : units) {
            T* unit = entry.Get();
            if (unit != nullptr && Contains(unit)) visit(*unit);
        }
    }

    std::vector<engine::Ref<T>> entries;
    // The units a pass visits, kept for the next pass.
    mutable std::vector<engine::Ref<T>> pass;
    mutable bool passing = false;
};

// The two lists and the player hero, kept the way every field keeps them.
class FieldUnits {
public:
    [[nodiscard]] FieldUnitList<HeroProcessor>& Heroes() { return heroes; }
    [[nodiscard]] FieldUnitList<MonsterProcessor>& Monsters() { return monsters; }

    // Appends the hero when not listed; the local player's hero also becomes the player hero.
    void RegisterHero(HeroProcessor& hero);
    // Removes it when listed; the player hero stays as it was.
    void UnregisterHero(HeroProcessor& hero);
    // The hero most recently registered as the local player's, or null (also once destroyed).
    [[nodiscard]] HeroProcessor* PlayerHero() const;
    // Makes `hero` the player hero (null forgets it) without touching the list.
    void SetPlayerHero(HeroProcessor* hero);
    void RegisterMonster(MonsterProcessor& monster);
    void UnregisterMonster(MonsterProcessor& monster);

private:
    FieldUnitList<HeroProcessor> heroes;
    FieldUnitList<MonsterProcessor> monsters;
    engine::Ref<HeroProcessor> playerHero;
};

}  // namespace game
