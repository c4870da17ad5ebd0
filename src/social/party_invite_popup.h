// The party screen's popup for the nickname of a player to invite. Typed characters that no
// nickname of either language can hold are taken out as they are typed; the invite button works
// from two characters on, and a nickname of 2 to 8 characters after trimming is handed to the
// action the popup was opened with, which closes it. Any other length is refused and the popup
// stays open with the text. A click on the background closes it.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/event.h"
#include "engine/game_object.h"
#include "engine/ref.h"
#include "engine/ui/button.h"
#include "engine/ui/input_field.h"
#include "engine/ui/text.h"

namespace game {

class PartyInvitePopup final : public engine::Component {
public:
    using InviteAction = std::function<void(const std::string& nickname)>;

    engine::Ref<engine::GameObject> background;  // carries a button; a click closes the popup
    engine::Ref<engine::GameObject> popupPanel;
    engine::Ref<engine::ui::InputField> nicknameInputField;
    engine::Ref<engine::ui::Button> directInviteButton;
    engine::Ref<engine::ui::Text> inputLabel;

    // Builds the popup "InvitePopup" under `parent` (closed): "Background" over the whole
    // parent, and "Panel" with "InputLabel", "NicknameInput" and "DirectInviteButton".
    static PartyInvitePopup& Build(engine::Transform& parent);

    // The typed text without the characters no nickname can hold (the one fixed filter).
    [[nodiscard]] static std::string FilterNickname(const std::string& text);

    void Show(InviteAction inviteAction);
    void ClosePopup();
    void OnNicknameInputChanged(const std::string& text);
    void OnDirectInviteClicked();
    void UpdateInviteButtonState();

    [[nodiscard]] bool IsOpen() const { return static_cast<bool>(inviteAction); }

protected:
    void Awake() override;
    void OnDestroy() override { listeners.clear(); }

private:
    void SetShown(bool shown);

    InviteAction inviteAction;
    std::vector<engine::Subscription> listeners;
};

}  // namespace game
