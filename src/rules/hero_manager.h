// The hero catalogue: every hero kind of the game, looked up by catalogue id (the id an owned
// hero record stores), with the class icons and the status-bar template. A component whose
// object's scene holds the world's single catalogue: the first to awake registers itself, a
// duplicate destroys its object. Filled once when it awakes and read-only afterwards.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/component.h"
#include "engine/object_template.h"
#include "rules/fwd.h"
#include "rules/hero_info.h"
#include "rules/stats.h"

namespace engine {
class World;
}

namespace game {

class HeroManager : public engine::Component {
public:
    // A catalogue of the world's installed content (GameContent::Install), taken when it awakes.
    HeroManager() = default;
    // A catalogue of these entries.
    HeroManager(std::vector<HeroInfo> heroes, std::vector<ClassIconInfo> icons, std::string statusBarPrefab);

    // Authored.
    std::vector<HeroInfo> heroList;
    std::vector<ClassIconInfo> classIcons;
    std::string heroStatusBarPrefab;  // the template name of the status bar shown over heroes

    // The current world's catalogue; when none has registered, the first one found in the loaded
    // scenes (then registered). Null without one, and without a current world.
    [[nodiscard]] static HeroManager* Instance();
    // Lets templates hold a catalogue object ("HeroManager", no fields: it takes the content).
    static void RegisterTemplateReader(engine::World& world);

    // The entry of the id, or null; the first authored entry of an id wins.
    [[nodiscard]] const HeroInfo* GetHeroData(int heroUniqueId) const;
    [[nodiscard]] const HeroInfo* GetHeroInfo(int heroUniqueId) const { return GetHeroData(heroUniqueId); }
    // The entry's template from the world's template library; none when the id is absent.
    [[nodiscard]] engine::TemplateRef GetHeroPrefab(int heroUniqueId) const;
    // Fallbacks for an absent id: Common, Hunter, None.
    [[nodiscard]] HeroRarity GetHeroRarity(int heroUniqueId) const;
    [[nodiscard]] HeroClass GetHeroClass(int heroUniqueId) const;
    [[nodiscard]] ElementType GetHeroElement(int heroUniqueId) const;
    // The picture's name; empty when the class has none. The first authored icon of a class wins.
    [[nodiscard]] const std::string& GetClassIcon(HeroClass heroClass) const;

    // The entry's attributes at the level; all 10 with an error logged for an absent id.
    [[nodiscard]] Stats GetHeroStatsAtEnhanceLevel(int heroUniqueId, int enhanceLevel) const;
    // The catalogue rating of a hero kind at a level; 0 for an absent id.
    [[nodiscard]] std::int64_t CalculateHeroCombatPower(int heroUniqueId, int enhanceLevel) const;

    // The authored list itself, in authored order.
    [[nodiscard]] const std::vector<HeroInfo>& GetAllHeroes() const { return heroList; }
    [[nodiscard]] int GetHeroCount() const { return static_cast<int>(heroList.size()); }
    // From the world's template library; none when it has no such template.
    [[nodiscard]] engine::TemplateRef GetStatusBarPrefab() const;

    // The id and icon lookups; built on first use when not built yet.
    void BuildHeroLookup();
    // Base stats and default behaviour of every entry.
    void InitializeAllRuntimeStats();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void EnsureLookup() const;
    [[nodiscard]] engine::TemplateRef FindTemplate(const std::string& name) const;

    bool authored = false;  // built with its entries rather than from the installed content
    mutable std::unordered_map<int, std::size_t> heroIndexById;
    mutable std::map<HeroClass, std::size_t> iconIndexByClass;
    mutable bool lookupBuilt = false;
};

}  // namespace game
