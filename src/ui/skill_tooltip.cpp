// The skill tooltip.
#include "ui/skill_tooltip.h"

#include <utility>

#include "combat/skill_manager.h"
#include "engine/awaitables.h"
#include "engine/log.h"
#include "engine/service.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/layout_rebuilder.h"
#include "engine/ui/ui_factory.h"
#include "engine/world.h"
#include "persistence/data_manager.h"
#include "persistence/resource_manager.h"
#include "rules/hero_info.h"
#include "rules/hero_manager.h"
#include "rules/hero_skill_data.h"
#include "rules/localized_text.h"
#include "ui/skill_selection_holder.h"

namespace game {

namespace {

// Builds the tooltip's widgets, fills them for one skill and places the panel near a click. The
// public show methods lead to ShowById or ShowEntry, which settle the skill, the level and the
// learnable entry; both go on to Present, which writes the texts, activates the panel, moves it if
// there is a click and starts a delayed layout pass. The remembered hero copy links these steps:
// it is set before Present, read by RequirementContext and dropped by Hide. Awake must have found
// the canvas before a click can move the panel.
constexpr engine::Color kPanelColor{0.06f, 0.07f, 0.10f, 0.95f};
constexpr float kMargin = 20.0f;
constexpr float kHeaderHeight = 150.0f;
constexpr float kIconSize = 110.0f;

// The line stretches with its parent, less 130 units (icon 110 plus margin 20), and starts 130
// from the left. In a header 560 wide it covers 130 to 560. The width of 400 given at creation is
// replaced by this size delta, and `y` is the offset of its top edge from the header's top, so
// lower lines take negative values.
engine::ui::Text& HeaderText(std::string name, engine::Transform& parent, int fontSize, float y) {
    engine::ui::Text& text = engine::ui::CreateText(std::move(name), parent, "", fontSize, {400.0f, 44.0f});
    text.SetSupportRichText(true);
    text.SetRaycastTarget(false);
    engine::ui::RectTransform& rect = text.rectTransform();
    rect.SetAnchors({0.0f, 1.0f}, {1.0f, 1.0f});
    rect.SetPivot({0.0f, 1.0f});
    rect.SetSizeDelta({-(kIconSize + kMargin), 44.0f});
    rect.SetAnchoredPosition({kIconSize + kMargin, y});
    return text;
}

// The hero kind's learnable entry for the skill, or none.
const LearnableSkill* LearnableEntryOf(const HeroData* hero, SkillId skillId) {
    // Any missing link, from the hero to the kind's table, ends in null, which callers pass on as
    // "no entry" rather than treat as an error.
    if (hero == nullptr) return nullptr;
    const HeroManager* heroes = HeroManager::Instance();
    const HeroInfo* kind = heroes != nullptr ? heroes->GetHeroData(hero->heroUniqueId) : nullptr;
    const HeroSkillData* table = kind != nullptr ? kind->SkillData() : nullptr;
    return table != nullptr ? table->GetLearnableSkill(skillId) : nullptr;
}

}  // namespace

SkillTooltip* SkillTooltip::Instance() {
    SkillTooltip* tooltip = engine::Service<SkillTooltip>::FindInScenes(true);
    if (tooltip == nullptr) engine::Log::Error("SkillTooltip: there is no skill tooltip in the scene");
    return tooltip;
}

SkillTooltip& SkillTooltip::Build(engine::Transform& parent, std::string name) {
    engine::GameObject& host = engine::ui::CreateStretched(std::move(name), parent).gameObject();
    // The host stays inactive until the references are set, because Awake needs them: without
    // tooltipPanel no click handler is attached and Hide cannot hide the panel.
    host.SetActive(false);
    SkillTooltip& self = host.AddComponent<SkillTooltip>();

    engine::ui::Image& panelImage = engine::ui::CreateImage("Panel", host.transform(), kPanelColor,
                                                            {self.tooltipWidth, self.tooltipHeight});
    engine::ui::RectTransform& panel = panelImage.rectTransform();
    // The placement takes x as the panel's centre and y as its lower edge, from the canvas's centre.
    panel.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    panel.SetPivot({0.5f, 0.0f});
    self.tooltipPanel = &panel.gameObject();
    self.tooltipRect = &panel;

    engine::ui::RectTransform& header = engine::ui::CreateElement("Header", panel.gameObject().transform());
    header.SetAnchors({0.0f, 1.0f}, {1.0f, 1.0f});
    header.SetPivot({0.5f, 1.0f});
    // A negative width with stretched anchors means a margin on both sides: 600 - 40 leaves 560.
    // The header starts 20 below the panel's top and ends at 170.
    header.SetSizeDelta({-2.0f * kMargin, kHeaderHeight});
    header.SetAnchoredPosition({0.0f, -kMargin});
    engine::Transform& headerT = header.gameObject().transform();
    engine::ui::Image& icon = engine::ui::CreateImage("Icon", headerT, engine::Color::white(), {kIconSize, kIconSize});
    icon.SetRaycastTarget(false);
    icon.SetEnabled(false);
    icon.rectTransform().SetAnchors({0.0f, 1.0f}, {0.0f, 1.0f});
    icon.rectTransform().SetPivot({0.0f, 1.0f});
    icon.rectTransform().SetAnchoredPosition({0.0f, 0.0f});
    self.skillIcon = &icon;
    self.skillNameText = &HeaderText("NameText", headerT, 36, 0.0f);
    self.skillTypeText = &HeaderText("TypeText", headerT, 26, -50.0f);
    self.skillLevelText = &HeaderText("LevelText", headerT, 26, -96.0f);

    engine::ui::ScrollRect& scroll = engine::ui::CreateScrollView("Content", panel.gameObject().transform());
    engine::ui::RectTransform& scrollRect = engine::ui::RequireRectTransform(scroll.gameObject());
    scrollRect.SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
    scrollRect.SetPivot({0.5f, 0.5f});
    // Below the header, a margin inside the other three sides.
    const float top = 2.0f * kMargin + kHeaderHeight;
    // Here `top` is 190. In a panel 800 high the view is 800 - 210 = 590 high, and its centre
    // moves down by (190 - 20) / 2 = 85, to 315 above the lower edge. It thus spans 20 to 610,
    // which leaves 190 above it and 20 below.
    scrollRect.SetSizeDelta({-2.0f * kMargin, -(top + kMargin)});
    scrollRect.SetAnchoredPosition({0.0f, -(top - kMargin) / 2.0f});
    self.contentScrollView = &scroll;
    engine::ui::RectTransform* content = scroll.content();
    if (auto* layout = content->gameObject().GetComponent<engine::ui::VerticalLayoutGroup>()) {
        // The group then sets the text's height from its content; otherwise the text would stay at
        // the 40 units it is created with.
        layout->SetChildControlHeight(true);
    }
    engine::ui::Text& text = engine::ui::CreateText("Text", content->gameObject().transform(), "", 26, {0.0f, 40.0f});
    text.SetSupportRichText(true);
    text.SetRaycastTarget(false);
    self.contentText = &text;

    host.SetActive(true);
    return self;
}

void SkillTooltip::Awake() {
    // Registration comes first, so a refused tooltip leaves before it wires anything or runs Hide,
    // which would clear the scene's selection.
    if (!engine::Service<SkillTooltip>::Register(*this)) {
        engine::Destroy(gameObject());
        return;
    }
    registered = true;
    parentCanvas = gameObject().GetComponentInParent<engine::ui::Canvas>(true);
    if (engine::ui::RectTransform* rect = tooltipRect.Get()) {
        // Axis 0 is the width and 1 the height. Both are applied here because the fields may have
        // changed since the panel was created.
        rect->SetSizeWithCurrentAnchors(0, tooltipWidth);
        rect->SetSizeWithCurrentAnchors(1, tooltipHeight);
    }
    AttachTooltipClickHandler();
    Hide();
}

void SkillTooltip::OnDestroy() {
    // A refused duplicate never set the flag, so its destruction does not release the registration
    // held by the first tooltip.
    if (registered) engine::Service<SkillTooltip>::Release(*this);
}

// An existing handler or raycaster is reused, so running this on a panel that already has them
// adds no second one.
void SkillTooltip::AttachTooltipClickHandler() {
    engine::GameObject* panel = tooltipPanel.Get();
    if (panel == nullptr) return;
    TooltipClickHandler* handler = panel->GetComponent<TooltipClickHandler>();
    if (handler == nullptr) handler = &panel->AddComponent<TooltipClickHandler>();
    handler->Initialize(*this);
    clickHandler = handler;
    // Pointer input reaches the panel only through a raycaster on its root canvas.
    if (auto* canvas = panel->GetComponentInParent<engine::ui::Canvas>(true)) {
        engine::GameObject& root = canvas->rootCanvas().gameObject();
        if (root.GetComponent<engine::ui::GraphicRaycaster>() == nullptr) root.AddComponent<engine::ui::GraphicRaycaster>();
    }
}

bool SkillTooltip::IsShown() const {
    const engine::GameObject* panel = tooltipPanel.Get();
    // Only the panel's own flag counts, so this can be true while an inactive parent keeps the
    // panel off the screen.
    return panel != nullptr && panel->activeSelf();
}

// The position travels as a pointer so that null can mean "leave the panel where it is". It points
// at this parameter, so it must not be kept past the call; the delayed layout routine does not
// receive it.
void SkillTooltip::ShowSkillInfo(SkillId skillId, std::int32_t currentLevel, bool isLearned,
                                 engine::Vector2 clickPosition, const HeroData* heroData) {
    ShowById(skillId, currentLevel, isLearned, heroData, &clickPosition);
}

void SkillTooltip::ShowSkillInfoInPlace(SkillId skillId, std::int32_t currentLevel, bool isLearned,
                                        const HeroData* heroData) {
    ShowById(skillId, currentLevel, isLearned, heroData, nullptr);
}

void SkillTooltip::ShowSkillInfo(const LearnableSkill* learnableSkill, engine::Vector2 clickPosition,
                                 const HeroData* heroData) {
    ShowEntry(learnableSkill, heroData, &clickPosition);
}

void SkillTooltip::ShowSkillInfoInPlace(const LearnableSkill* learnableSkill, const HeroData* heroData) {
    ShowEntry(learnableSkill, heroData, nullptr);
}

void SkillTooltip::ShowById(SkillId skillId, std::int32_t level, bool learned, const HeroData* heroData,
                            const engine::Vector2* clickPosition) {
    SkillManager* skills = SkillManager::Instance();
    if (skills == nullptr) return;
    // This must come before Present, since RequirementContext takes the enhance level from the
    // remembered copy, not from the argument.
    Remember(heroData);
    const std::shared_ptr<const SkillData> skill = skills->GetSkillData(skillId);
    if (skill == nullptr) return;
    // The hero kind's entry, when it has one, says what the next upgrade charges and where the
    // skill stops, as the entry form shows it.
    Present(*skill, level, learned, LearnableEntryOf(heroData, skillId), clickPosition);
}

void SkillTooltip::ShowEntry(const LearnableSkill* learnableSkill, const HeroData* heroData,
                             const engine::Vector2* clickPosition) {
    if (learnableSkill == nullptr || learnableSkill->skillData == nullptr) return;
    // Keep the skill alive through the show, whatever the hero's record does meanwhile.
    const std::shared_ptr<const SkillData> skill = learnableSkill->skillData;
    Remember(heroData);
    std::int32_t level = 0;
    bool learned = false;
    if (heroData != nullptr) {
        // Being in the map is what makes a skill learned, whatever its level. With the map {7: 3},
        // skill 7 is learned at level 3, and skill 8 is not learned at level 0.
        if (auto it = heroData->skills.find(static_cast<std::int32_t>(skill->skillId)); it != heroData->skills.end()) {
            level = it->second;
            learned = true;
        }
    }
    Present(*skill, level, learned, learnableSkill, clickPosition);
}

void SkillTooltip::Remember(const HeroData* heroData) {
    if (heroData != nullptr) {
        currentHeroData = *heroData;
    } else {
        currentHeroData.reset();
    }
}

void SkillTooltip::Present(const SkillData& skill, std::int32_t level, bool learned, const LearnableSkill* learnable,
                           const engine::Vector2* clickPosition) {
    FillSkillHeader(skill, level, learned, SkillMaxLevel(learnable));
    FillSkillBody(skill, level, learned, learnable);
    if (engine::GameObject* panel = tooltipPanel.Get()) panel->SetActive(true);
    if (clickPosition != nullptr) PositionTooltip(*clickPosition);
    // A second show within the same frame drops the first one's pending pass, so only the latest
    // remains.
    StopRoutine(rebuild);
    // Under an inactive parent no routine starts: the texts and the panel's flag are set, but the
    // layout pass and the scroll to the top are left out.
    if (gameObject().activeInHierarchy()) rebuild = StartRoutine(RebuildLayoutRoutine());
}

void SkillTooltip::FillSkillHeader(const SkillData& skill, std::int32_t level, bool learned, std::int32_t maxLevel) {
    const SkillTooltipHeader header = SkillTooltipHeaderOf(skill, level, learned, maxLevel, DisplayLanguage(), colors);
    if (engine::ui::Image* icon = skillIcon.Get()) {
        // A skill without a picture shows none, not the picture of the skill shown before.
        icon->SetSprite(skill.icon);
        icon->SetEnabled(!skill.icon.empty());
    }
    if (engine::ui::Text* text = skillNameText.Get()) text->SetText(header.name);
    if (engine::ui::Text* text = skillTypeText.Get()) text->SetText(header.type);
    if (engine::ui::Text* text = skillLevelText.Get()) text->SetText(header.level);
}

void SkillTooltip::FillSkillBody(const SkillData& skill, std::int32_t level, bool learned,
                                 const LearnableSkill* learnable) {
    // The context is gathered anew for each show, so gold and account level are those of this
    // moment. The result stays in the member because Content() returns it.
    WriteSkillTooltipBody(contentBuilder, skill, level, learned, learnable, RequirementContext(), DisplayLanguage(),
                          colors);
    if (engine::ui::Text* text = contentText.Get()) text->SetText(contentBuilder);
}

SkillRequirementContext SkillTooltip::RequirementContext() const {
    SkillRequirementContext context;
    if (const DataManager* hub = DataManager::Instance()) {
        // The two flags record that a value was really read, so an account level or gold of 0 can
        // be told from a missing source.
        context.hasDataManager = true;
        context.accountLevel = hub->AccountLevel();
        if (const ResourceManager* resources = hub->ResourceManager()) {
            context.hasResourceManager = true;
            context.gold = resources->Gold();
        }
    }
    if (currentHeroData) context.heroEnhanceLevel = currentHeroData->enhanceLevel;
    return context;
}

std::pair<bool, std::string> SkillTooltip::CanLearnSkill(const LearnableSkill* learnableSkill) const {
    // The namespace is needed: the plain name would find this member function instead of the free
    // rule function.
    const auto [ok, block] = game::CanLearnSkill(learnableSkill, RequirementContext());
    return {ok, std::string(LearnBlockReason(block, DisplayLanguage()))};
}

void SkillTooltip::Hide() {
    // The panel is hidden and the hero dropped before the holder is told, so a holder that queries
    // the tooltip in its callback already finds it closed. The holder is told on each call, even
    // when the panel was hidden before.
    if (engine::GameObject* panel = tooltipPanel.Get()) panel->SetActive(false);
    currentHeroData.reset();
    if (auto* holder = engine::FindFirstObjectOfType<ISkillSelectionHolder>(true)) {
        holder->ClearSkillSelectionFromTooltip();
    }
}

void SkillTooltip::PositionTooltip(engine::Vector2 clickPosition) {
    engine::ui::RectTransform* rect = tooltipRect.Get();
    engine::ui::Canvas* canvas = parentCanvas.Get();
    if (rect == nullptr || canvas == nullptr) return;
    // The click is turned from screen pixels into the canvas's local units, in which the tooltip's
    // size and offsets are given; on a scaled canvas the two differ.
    engine::ui::RectTransform& canvasRect = canvas->rectTransform();
    engine::Vector2 local;
    (void)engine::ui::RectTransformUtility::ScreenPointToLocalPointInRectangle(canvasRect, clickPosition, local);
    const engine::ui::Rect area = canvasRect.rect();
    // Build's anchors and pivot make this the position of the panel's bottom centre, measured from
    // the canvas's centre. Changing either would shift the panel.
    rect->SetAnchoredPosition(
        PlaceSkillTooltip(local, area.width, area.height, {tooltipWidth, tooltipHeight, offsetX, offsetY}));
}

engine::Routine SkillTooltip::RebuildLayoutRoutine() {
    // The new text and the panel's activation get a frame to take effect before anything is
    // measured. The references are read only after the wait, because the parts may be gone by
    // then.
    co_await engine::NextFrame();
    engine::ui::Canvas::ForceUpdateCanvases();
    if (engine::ui::Text* text = contentText.Get()) {
        if (engine::ui::RectTransform* parent = text->rectTransform().parentRect()) {
            engine::ui::LayoutRebuilder::ForceRebuildLayoutImmediate(*parent);
        }
    }
    // The text's parent is rebuilt first, so the panel is laid out around the content's final
    // height. The scroll position comes last, since it is a fraction of that height; 1 is the top.
    if (engine::ui::RectTransform* rect = tooltipRect.Get()) engine::ui::LayoutRebuilder::ForceRebuildLayoutImmediate(*rect);
    if (engine::ui::ScrollRect* scroll = contentScrollView.Get()) scroll->SetVerticalNormalizedPosition(1.0f);
}

void TooltipClickHandler::OnPointerClick(engine::ui::PointerEventData& /*eventData*/) {
    // The handler does not own the tooltip, so a click that comes after the tooltip is destroyed
    // does nothing.
    if (SkillTooltip* target = tooltip.Get()) target->Hide();
}

}  // namespace game
