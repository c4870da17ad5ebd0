// The party screen's invitation popup.
#include "social/party_invite_popup.h"

#include "engine/log.h"
#include "engine/text.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_factory.h"
#include "persistence/nickname_form.h"
#include "rules/localized_text.h"
#include "social/party_screen_texts.h"

namespace game {

// Asks the player for a nickname and hands it to the action given to Show. Build creates the parts
// and wakes the component, whose Awake subscribes the handlers and hides the popup until Show is
// called. Every edit is filtered and then decides whether the invite button can be pressed; a
// click checks the length again before anything is sent. Closing clears the text and drops the
// action, so each Show has to supply its own.
PartyInvitePopup& PartyInvitePopup::Build(engine::Transform& parent) {
    using namespace engine::ui;
    const platform::TextLanguage language = DisplayLanguage();
    RectTransform& root = CreateStretched("InvitePopup", parent);
    engine::GameObject& object = root.gameObject();
    object.SetActive(false);  // every reference set before the popup wakes
    auto& self = object.AddComponent<PartyInvitePopup>();
    Image& shade = CreateImage("Background", object.transform(), engine::Color(0.0f, 0.0f, 0.0f, 0.5f));
    shade.rectTransform().StretchToParent();
    // Awake looks for this button on the background object; through it a click on the shade closes
    // the popup.
    shade.gameObject().AddComponent<Button>().SetTargetGraphic(&shade);
    Image& panel = CreateImage("Panel", object.transform(), engine::Color(0.15f, 0.15f, 0.2f, 1.0f), {600.0f, 320.0f});
    engine::Transform& inside = panel.gameObject().transform();
    Text& label = CreateText("InputLabel", inside, PartyInvitePopupTexts::InputLabel.Get(language), 28, {500.0f, 40.0f});
    label.rectTransform().SetAnchoredPosition({0.0f, 100.0f});
    InputField& input = CreateInputField("NicknameInput", inside, "", {500.0f, 60.0f});
    input.rectTransform().SetAnchoredPosition({0.0f, 20.0f});
    Button& invite = CreateButton("DirectInviteButton", inside, PartyInvitePopupTexts::InviteLabel.Get(language), {200.0f, 60.0f});
    invite.rectTransform().SetAnchoredPosition({0.0f, -90.0f});
    self.background = &shade.gameObject();
    self.popupPanel = &panel.gameObject();
    self.nicknameInputField = &input;
    self.directInviteButton = &invite;
    self.inputLabel = &label;
    object.SetActive(true);
    return self;
}

std::string PartyInvitePopup::FilterNickname(const std::string& text) { return NicknameForm::RemoveNonNicknameCharacters(text); }

void PartyInvitePopup::Awake() {
    if (engine::GameObject* shade = background.Get()) {
        if (auto* button = shade->GetComponent<engine::ui::Button>()) {
            listeners.push_back(button->onClick().Subscribe([this] { ClosePopup(); }));
        }
    }
    if (engine::ui::Button* invite = directInviteButton.Get()) {
        listeners.push_back(invite->onClick().Subscribe([this] { OnDirectInviteClicked(); }));
    }
    if (engine::ui::InputField* input = nicknameInputField.Get()) {
        listeners.push_back(input->onValueChanged().Subscribe([this](const std::string& text) { OnNicknameInputChanged(text); }));
        // Cleared without notification, since the change handler has just been subscribed and
        // would run for it.
        input->SetTextWithoutNotify({});
    }
    SetShown(false);
}

// Switches the two parts and leaves the popup's own object active, so the component stays awake
// while hidden.
void PartyInvitePopup::SetShown(bool shown) {
    for (engine::GameObject* part : {background.Get(), popupPanel.Get()}) {
        if (part != nullptr) part->SetActive(shown);
    }
}

void PartyInvitePopup::Show(InviteAction action) {
    inviteAction = std::move(action);
    SetShown(true);
    if (engine::ui::InputField* input = nicknameInputField.Get()) {
        input->SetTextWithoutNotify({});
        // Comes after SetShown, so the field is already active when it is asked to take input.
        input->ActivateInputField();
    }
    // The text was cleared silently, so no change event will disable the button for the empty
    // field.
    UpdateInviteButtonState();
}

void PartyInvitePopup::ClosePopup() {
    SetShown(false);
    if (engine::ui::InputField* input = nicknameInputField.Get()) input->SetTextWithoutNotify({});
    inviteAction = nullptr;
}

void PartyInvitePopup::UpdateInviteButtonState() {
    const engine::ui::InputField* input = nicknameInputField.Get();
    engine::ui::Button* invite = directInviteButton.Get();
    if (invite == nullptr) return;
    // A first check on the untrimmed text: one UTF-16 unit leaves the button off, two turn it on.
    // OnDirectInviteClicked applies the real limits.
    invite->SetInteractable(input != nullptr && engine::text::Utf16Length(input->text()) > 1);
}

void PartyInvitePopup::OnNicknameInputChanged(const std::string& text) {
    const std::string filtered = FilterNickname(text);
    if (filtered != text) {
        // Written back without notification, or this correction would call the handler again. The
        // button state is worked out afterwards because it reads the field, not the text passed
        // in.
        if (engine::ui::InputField* input = nicknameInputField.Get()) input->SetTextWithoutNotify(filtered);
    }
    UpdateInviteButtonState();
}

void PartyInvitePopup::OnDirectInviteClicked() {
    const engine::ui::InputField* input = nicknameInputField.Get();
    if (input == nullptr) return;
    const std::string nickname = engine::text::Trim(input->text());
    const std::size_t length = engine::text::Utf16Length(nickname);
    if (length < NicknameForm::kMinLength || length > NicknameForm::kMaxLength) {
        engine::Log::Warning("party invite: a nickname has {} to {} characters, not {}", NicknameForm::kMinLength,
                             NicknameForm::kMaxLength, length);
        // The popup stays open with its text, so the player can correct the name.
        return;
    }
    // A copy: closing drops the stored action.
    const InviteAction action = inviteAction;
    // Closed before the action runs, so an action that calls Show again keeps its new popup; the
    // other order would close it at once. The nickname is a trimmed copy and survives the clearing
    // of the field.
    ClosePopup();
    if (action) action(nickname);
}

}  // namespace game
