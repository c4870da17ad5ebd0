// A label that follows the display language: it shows its text in the language selected now and
// again each time the selection changes. The intro's panels are built before the language is
// chosen from the stored preference, so a text set once would stay in the default language.
#pragma once

#include "engine/component.h"
#include "engine/event.h"
#include "engine/ref.h"
#include "engine/ui/text.h"
#include "rules/localized_text.h"

namespace game {

class LocalizedLabel final : public engine::Component {
public:
    // Shows `text` on `label` now and whenever the language changes. `text` must outlive the
    // label (the game's texts are constants).
    static LocalizedLabel& Attach(engine::ui::Text& label, const LocalizedText& text);

private:
    void Refresh();

    engine::Ref<engine::ui::Text> label;
    const LocalizedText* text = nullptr;
    engine::Subscription localeChanged;
};

}  // namespace game
