// The way docs/ui.md tells screens to build their trees: under an inactive root, references set,
// then activated, so Awake finds every element and binds the controls.
#include "engine/ui/ui_factory.h"

#include <gtest/gtest.h>

#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_driver.h"
#include "support/ui_world.h"

namespace {

using engine::ui::UiDriver;

// Builds a notice screen in code and checks that it binds its close button and hides its panel on
// activation. Build fills the references while the root is inactive, and activating it runs Awake,
// which subscribes to the button. ShowNotice then sets the message and shows the panel, after
// which a click on the button raises the counter. A second test checks the parts that the factory
// wires into scroll views and input fields.
class NoticePanel : public engine::Component {
public:
    engine::Ref<engine::GameObject> noticeCanvas;
    engine::Ref<engine::ui::Text> noticeText;
    engine::Ref<engine::ui::Button> noticeCloseButton;
    int quits = 0;

    static NoticePanel& Build(engine::Transform& canvas) {
        using namespace engine::ui;
        engine::GameObject& root = CreateElement("Notice", canvas).gameObject();
        // Awake has to wait until the three references are set. With them empty its guards would
        // skip both the subscription and the hiding of the panel.
        root.SetActive(false);
        auto& self = root.AddComponent<NoticePanel>();
        Image& panel = CreateImage("NoticePanel", root.transform(), engine::Color(0, 0, 0, 0.8f), {800, 500});
        self.noticeCanvas = &panel.gameObject();
        self.noticeText = &CreateText("NoticeText", panel.gameObject().transform(), "", 36, {700, 300});
        self.noticeCloseButton = &CreateButton("CloseButton", panel.gameObject().transform(), "OK");
        // Awake runs during this call, so the panel is already hidden when Build returns.
        root.SetActive(true);
        return self;
    }

    // Does nothing if either reference is empty. The text is set before the panel appears, so an
    // old message is not shown.
    void ShowNotice(const std::string& message) {
        if (noticeCanvas && noticeText) {
            noticeText->SetText(message);
            noticeCanvas->SetActive(true);
        }
    }

protected:
    void Awake() override {
        if (auto* close = noticeCloseButton.Get()) closed = close->onClick().Subscribe([this] { ++quits; });
        // Only the panel is hidden; the root that carries this component stays active, so
        // ShowNotice needs to reactivate just the panel.
        if (auto* panel = noticeCanvas.Get()) panel->SetActive(false);
    }

private:
    // The handler captures this, so the subscription is kept in the component it points to.
    engine::Subscription closed;
};

TEST(UiFactory, ScreensBuiltUnderAnInactiveRootBindInAwake) {
    testing_support::UiWorld ui;
    NoticePanel& notice = NoticePanel::Build(ui.root());
    EXPECT_FALSE(UiDriver::IsShown("Canvas/Notice/NoticePanel"));
    notice.ShowNotice("Start-up failed");
    EXPECT_EQ(UiDriver::VisibleText("Canvas/Notice/NoticePanel/NoticeText"), "Start-up failed");
    UiDriver::Click("Canvas/Notice/NoticePanel/CloseButton");
    EXPECT_EQ(notice.quits, 1);
    EXPECT_EQ(UiDriver::VisibleText("Canvas/Notice/NoticePanel/CloseButton"), "OK");
}

TEST(UiFactory, ControlsComeWiredToTheirParts) {
    testing_support::UiWorld ui;
    auto& scroll = engine::ui::CreateScrollView("Log", ui.root());
    EXPECT_EQ(UiDriver::PathOf(scroll.content()->gameObject()), "Canvas/Log/Viewport/Content");
    auto& field = engine::ui::CreateInputField("Name", ui.root(), "your name");
    EXPECT_EQ(field.textComponent(), &UiDriver::Get<engine::ui::Text>("Canvas/Name/Text"));
    EXPECT_TRUE(field.placeholder()->enabled());
    // Labels take no pointer: the control under them does.
    EXPECT_EQ(UiDriver::HitAt(UiDriver::ScreenPointOf("Canvas/Name")), &field.gameObject());
}

}  // namespace
