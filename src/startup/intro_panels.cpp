// The intro scene's panels, as the editor's layout would hold them. Later siblings draw on top:
// the blocker covers every panel and the notice covers the blocker.
#include "startup/intro_manager.h"

#include "engine/game_object.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_factory.h"
#include "startup/localized_label.h"
#include "startup/panel_builder.h"
#include "startup/startup_texts.h"

namespace game {

namespace {

using namespace engine::ui;

// Builds the intro's whole canvas in code. Small helpers make a backdrop, a label, a button and an
// input field, and Build puts them together and stores each control in the controller's public
// fields. The canvas stays inactive until the last field is set, since the controller hides and
// binds what it finds there. Names and nesting together form the paths listed in IntroPaths, so
// renaming or moving an element breaks the lookup by path.
Image& Panel(const char* name, engine::Transform& parent, engine::Vector2 size) {
    Image& panel = CreateImage(name, parent, engine::Color(0.08f, 0.08f, 0.12f, 0.92f), size);
    return panel;
}

// The text starts empty because attaching the LocalizedLabel fills it at once and again after a
// language change. The label keeps a pointer to `text`, so pass a constant and not a temporary.
Text& Label(const char* name, engine::Transform& parent, const LocalizedText& text, engine::Vector2 at,
            engine::Vector2 size = {760, 120}) {
    Text& label = CreateText(name, parent, "", 40, size);
    LocalizedLabel::Attach(label, text);
    label.SetAlignment(TextAnchor::MiddleCenter);
    label.rectTransform().SetAnchoredPosition(at);
    return label;
}

Button& LabeledButton(const char* name, engine::Transform& parent, const LocalizedText& text, engine::Vector2 at,
                      engine::Vector2 size = {560, 120}) {
    Button& button = CreateButton(name, parent, "", size);
    // The search includes inactive objects because the canvas is switched off while the panels are
    // built.
    if (Text* label = button.GetComponentInChildren<Text>(/*includeInactive=*/true)) LocalizedLabel::Attach(*label, text);
    button.rectTransform().SetAnchoredPosition(at);
    return button;
}

InputField& Field(const char* name, engine::Transform& parent, const LocalizedText& placeholder, engine::Vector2 at) {
    InputField& field = CreateInputField(name, parent, "", {640, 110});
    // The placeholder is only known by a general type here; one that is not a Text is left as the
    // factory made it.
    if (auto* hint = dynamic_cast<Text*>(field.placeholder())) LocalizedLabel::Attach(*hint, placeholder);
    field.rectTransform().SetAnchoredPosition(at);
    return field;
}

}  // namespace

IntroManager& IntroManager::Build(std::shared_ptr<platform::FontAsset> font) {
    engine::GameObject& canvas = CreateCanvas("IntroCanvas");
    // Must come before AddComponent: on an active canvas the controller could wake while its
    // references are still empty.
    canvas.SetActive(false);
    IntroManager& intro = canvas.AddComponent<IntroManager>();
    engine::Transform& root = canvas.transform();

    Button& start = CreateButton("StartButton", root, "");
    start.rectTransform().StretchToParent();
    // Alpha 0 makes the button invisible, but the image stays enabled and still receives the taps.
    if (auto* image = start.GetComponent<Image>()) image->SetColor(engine::Color(0, 0, 0, 0));
    intro.invisibleStartButton = &start;
    Text& prompt = Label("PressToStart", root, texts::LabelPressToStart, {0, -600});
    prompt.SetRaycastTarget(false);  // taps reach the start button under it
    intro.pressToStartText = &prompt;

    Image& login = Panel("LoginPanel", root, {900, 600});
    intro.loginCanvas = &login.gameObject();
    // The two buttons are 120 high with centres 180 apart (90 and -90), which leaves a gap of 60
    // between them.
    intro.googleLoginButton = &LabeledButton("GoogleButton", login.transform(), texts::LabelGoogleLogin, {0, 90});
    intro.appleLoginButton = &LabeledButton("AppleButton", login.transform(), texts::LabelAppleLogin, {0, -90});

    Image& email = Panel("EmailPanel", root, {900, 700});
    intro.editorLoginCanvas = &email.gameObject();
    intro.emailInput = &Field("EmailInput", email.transform(), texts::LabelEmailLogin, {0, 180});
    intro.passwordInput = &Field("PasswordInput", email.transform(), texts::LabelEmailLogin, {0, 30});
    intro.editorLoginButton = &LabeledButton("LoginButton", email.transform(), texts::LabelEmailLogin, {0, -180});

    Image& nested = Panel("NestedLoginPanel", root, {900, 640});
    intro.nestedLoginCanvas = &nested.gameObject();
    Label("Message", nested.transform(), texts::LabelNestedLogin, {0, 120}, {820, 280});
    // Two buttons 340 wide with centres 400 apart leave a gap of 60; the default width of 560
    // would make them overlap.
    intro.confirmNestedLoginButton =
        &LabeledButton("ConfirmButton", nested.transform(), texts::LabelConfirm, {-200, -200}, {340, 120});
    intro.cancelNestedLoginButton =
        &LabeledButton("CancelButton", nested.transform(), texts::LabelCancel, {200, -200}, {340, 120});

    Image& nickname = Panel("NicknamePanel", root, {900, 760});
    intro.nicknameCanvas = &nickname.gameObject();
    Label("Prompt", nickname.transform(), texts::LabelNicknamePrompt, {0, 250});
    intro.nicknameInput = &Field("NicknameInput", nickname.transform(), texts::LabelNicknamePrompt, {0, 90});
    // Made without a LocalizedLabel, because the controller writes the message while the player
    // types and a language change must not overwrite it.
    Text& error = CreateText("ErrorText", nickname.transform(), "", 32, {820, 100});
    error.SetAlignment(TextAnchor::MiddleCenter);
    error.SetColor(engine::Color(1.0f, 0.4f, 0.4f, 1.0f));
    error.rectTransform().SetAnchoredPosition({0, -40});
    intro.nicknameErrorText = &error;
    intro.nicknameConfirmButton =
        &LabeledButton("ConfirmButton", nickname.transform(), texts::LabelConfirm, {0, -230});

    // Add new panels above this line; one created later would draw over the blocker and stay
    // usable while work runs.
    intro.blockerCanvas = &BuildBlocker(root, "Blocker");

    // A notice after which the flow goes on (a sign-in error, a return to the start prompt)
    // leaves the login panel and the start prompt usable: the player may try again or quit.
    const NoticePanelParts notice = BuildNoticePanel(root, "NoticePanel", NoticeCover::BoxOnly);
    intro.noticeCanvas = notice.panel;
    intro.noticeText = notice.text;
    intro.noticeCloseButton = notice.closeButton;

    intro.nicknameFont = std::move(font);
    canvas.SetActive(true);  // the controller wakes and hides its panels
    return intro;
}

}  // namespace game
