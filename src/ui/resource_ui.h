// The HUD's gold and cash counters. They redraw on every balance change and each time they are
// enabled, from the hub's resource manager.
#pragma once

#include <cstdint>

#include "engine/color.h"
#include "engine/component.h"
#include "engine/event.h"
#include "engine/game_object.h"
#include "engine/ref.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace game {

class ResourceUI final : public engine::Component {
public:
    engine::Ref<engine::GameObject> countersPanel;  // what SetActive shows and hides
    engine::Ref<engine::ui::Text> goldText;
    engine::Ref<engine::ui::Text> cashText;
    engine::Ref<engine::ui::Image> goldIcon;  // no behaviour
    engine::Ref<engine::ui::Image> cashIcon;

    void SetActive(bool active);
    // Colours the gold with `highlightColor` when `highlightGold`, else white; the cash the same
    // way by `highlightCash`.
    void HighlightResource(bool highlightGold, bool highlightCash, const engine::Color& highlightColor);
    void RefreshResources();

protected:
    void Start() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    void ShowGold(std::int64_t amount);
    void ShowCash(std::int32_t amount);

    bool started = false;
    engine::Subscription goldChanged;
    engine::Subscription cashChanged;
};

}  // namespace game
