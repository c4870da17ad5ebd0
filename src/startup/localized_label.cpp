// Labels in the display language.
#include "startup/localized_label.h"

#include "engine/game_object.h"
#include "platform/localization.h"
#include "startup/startup_texts.h"

namespace game {

LocalizedLabel& LocalizedLabel::Attach(engine::ui::Text& label, const LocalizedText& text) {
    LocalizedLabel& localized = label.gameObject().AddComponent<LocalizedLabel>();
    localized.label = &label;
    localized.text = &text;
    // Subscribed here rather than on waking: a label on a hidden panel wakes only when shown.
    localized.localeChanged =
        platform::Localization::Current().OnSelectedLocaleChanged().Subscribe([&localized] { localized.Refresh(); });
    localized.Refresh();
    return localized;
}

void LocalizedLabel::Refresh() {
    if (engine::ui::Text* shown = label.Get(); shown != nullptr && text != nullptr) shown->SetText(texts::Show(*text));
}

}  // namespace game
