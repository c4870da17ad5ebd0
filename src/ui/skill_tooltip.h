// The skill tooltip: a panel on the hero management screen describing one skill of the shown
// hero. Its header holds the icon, the name, the type and the level line; its scrollable content
// the description, the values at the current level, the next level's compared with them, and the
// requirements of learning or upgrading, each coloured by whether the player meets it now. The
// texts come from skill_tooltip_text.h; the content is built once per show and does not follow
// later changes until the tooltip is shown again.
//
// One tooltip in the scene: the first registers itself, a second destroys its object. The
// component sits on a host that stays active; `tooltipPanel` is its shown and hidden child. A
// click on the panel hides it; hiding it forgets the hero and tells the scene's skill selection
// holder (the hero detail panel).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "engine/component.h"
#include "engine/game_object.h"
#include "engine/ref.h"
#include "engine/routine.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_data.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"
#include "engine/vector2.h"
#include "persistence/user_data.h"
#include "rules/fwd.h"
#include "rules/skill_types.h"
#include "ui/skill_tooltip_text.h"

namespace game {

class LearnableSkill;
class TooltipClickHandler;

// The names Build gives, below the host.
struct SkillTooltipPaths {
    static constexpr std::string_view Panel = "Panel";
    static constexpr std::string_view Icon = "Panel/Header/Icon";
    static constexpr std::string_view NameText = "Panel/Header/NameText";
    static constexpr std::string_view TypeText = "Panel/Header/TypeText";
    static constexpr std::string_view LevelText = "Panel/Header/LevelText";
    static constexpr std::string_view ScrollView = "Panel/Content";
    static constexpr std::string_view ContentText = "Panel/Content/Viewport/Content/Text";
};

class SkillTooltip final : public engine::Component {
public:
    engine::Ref<engine::GameObject> tooltipPanel;        // shown and hidden
    engine::Ref<engine::ui::RectTransform> tooltipRect;  // anchored at the canvas's centre, pivot at its bottom centre
    engine::Ref<engine::ui::Image> skillIcon;
    engine::Ref<engine::ui::Text> skillNameText;
    engine::Ref<engine::ui::Text> skillTypeText;
    engine::Ref<engine::ui::Text> skillLevelText;
    engine::Ref<engine::ui::ScrollRect> contentScrollView;
    engine::Ref<engine::ui::Text> contentText;

    // Canvas units; the scene may change them before the tooltip is created.
    float tooltipWidth = 600.0f;
    float tooltipHeight = 800.0f;
    float offsetX = 10.0f;
    float offsetY = 10.0f;
    SkillTooltipColors colors;

    // The scene's tooltip; an error is logged when there is none.
    [[nodiscard]] static SkillTooltip* Instance();

    // Builds the host "<name>" under `parent` (stretched over it, so over the canvas when the
    // parent covers it) with the panel and its parts as SkillTooltipPaths names them; wired and
    // hidden. A second tooltip destroys its host at once: use Instance().
    static SkillTooltip& Build(engine::Transform& parent, std::string name = "SkillTooltip");

    // Shows the skill near `clickPosition` (screen pixels) for `heroData` (may be none; the
    // tooltip keeps its own copy). Without a skill catalogue nothing happens; an id without a
    // skill only replaces the hero. When the hero's kind has a learnable entry for the skill,
    // its maximum level, costs and requirements are shown, else the defaults (maximum 10,
    // 500 x level per upgrade).
    void ShowSkillInfo(SkillId skillId, std::int32_t currentLevel, bool isLearned, engine::Vector2 clickPosition,
                       const HeroData* heroData);
    // Shows the entry's skill with its maximum, costs and requirements; level and learned come
    // from the hero's skill map (0 and not learned without the hero or the skill). Nothing for
    // an entry without skill.
    void ShowSkillInfo(const LearnableSkill* learnableSkill, engine::Vector2 clickPosition, const HeroData* heroData);
    // The same two, with the panel left where it stands (shown again after a learn or upgrade).
    void ShowSkillInfoInPlace(SkillId skillId, std::int32_t currentLevel, bool isLearned, const HeroData* heroData);
    void ShowSkillInfoInPlace(const LearnableSkill* learnableSkill, const HeroData* heroData);

    // Hides the panel, forgets the hero and clears the scene's skill selection.
    void Hide();

    // Whether the account level and the hero's enhance level allow learning, and the reason
    // when they do not (the hub's level; the hero the tooltip was opened for).
    [[nodiscard]] std::pair<bool, std::string> CanLearnSkill(const LearnableSkill* learnableSkill) const;

    // Places the panel for a click at `clickPosition` (screen pixels); nothing without the
    // panel's rectangle or the canvas.
    void PositionTooltip(engine::Vector2 clickPosition);

    [[nodiscard]] bool IsShown() const;
    // The hero the tooltip was last opened for; none after Hide.
    [[nodiscard]] const HeroData* CurrentHeroData() const { return currentHeroData ? &*currentHeroData : nullptr; }
    // The last content written (also without a content text).
    [[nodiscard]] const std::string& Content() const { return contentBuilder; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void ShowById(SkillId skillId, std::int32_t level, bool learned, const HeroData* heroData,
                  const engine::Vector2* clickPosition);
    void ShowEntry(const LearnableSkill* learnableSkill, const HeroData* heroData, const engine::Vector2* clickPosition);
    void Remember(const HeroData* heroData);
    void Present(const SkillData& skill, std::int32_t level, bool learned, const LearnableSkill* learnable,
                 const engine::Vector2* clickPosition);
    void FillSkillHeader(const SkillData& skill, std::int32_t level, bool learned, std::int32_t maxLevel);
    void FillSkillBody(const SkillData& skill, std::int32_t level, bool learned, const LearnableSkill* learnable);
    void AttachTooltipClickHandler();
    [[nodiscard]] SkillRequirementContext RequirementContext() const;
    engine::Routine RebuildLayoutRoutine();

    engine::Ref<engine::ui::Canvas> parentCanvas;
    engine::Ref<TooltipClickHandler> clickHandler;
    std::optional<HeroData> currentHeroData;
    std::string contentBuilder;
    engine::RoutineHandle rebuild;
    bool registered = false;
};

// On the tooltip's panel: a click hides the tooltip.
class TooltipClickHandler final : public engine::Component, public engine::ui::IPointerClickHandler {
public:
    engine::Ref<SkillTooltip> tooltip;

    void Initialize(SkillTooltip& skillTooltip) { tooltip = &skillTooltip; }
    void OnPointerClick(engine::ui::PointerEventData& eventData) override;
};

}  // namespace game
