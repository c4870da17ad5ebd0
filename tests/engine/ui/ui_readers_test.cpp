// Screens from templates: the UI components and their authored fields, references by path.
#include "engine/ui/ui_readers.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/component_readers.h"
#include "engine/instantiate.h"
#include "engine/object_template.h"
#include "engine/ui/button.h"
#include "engine/ui/grid_layout_group.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "engine/ui/ui_driver.h"
#include "support/ui_world.h"

namespace {

using engine::ui::UiDriver;
using testing_support::UiWorld;

// Parses screens from JSON, instantiates them under a canvas and checks the components, references
// and clicks that result. The component readers are registered with the world first, since
// Instantiate needs them to turn the type names and fields into components. The popup is then
// driven by path in the same way as a screen built in code. A second, faulty template shows what
// the error tells the template's author.
const char* kPopup = R"({
  "name": "Popup",
  "components": [
    {"type": "RectTransform", "fields": {"sizeDelta": [600, 400], "anchoredPosition": [0, 100]}},
    {"type": "Image", "fields": {"color": [0, 0, 0, 0.8], "sprite": "popup_bg"}}
  ],
  "children": [
    {"name": "Title", "components": [
      {"type": "RectTransform", "fields": {"anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1], "sizeDelta": [0, 60]}},
      {"type": "Text", "fields": {"text": "<color=#FFCC33>Enhance</color>", "fontSize": 40, "alignment": 1, "raycastTarget": false}}
    ]},
    {"name": "Sound", "components": [
      {"type": "RectTransform", "fields": {"sizeDelta": [200, 40], "anchoredPosition": [0, 40]}},
      {"type": "Image"},
      {"type": "Toggle", "fields": {"isOn": false, "graphic": "Sound/Check"}}
    ], "children": [
      {"name": "Check", "components": [{"type": "RectTransform"}, {"type": "Image"}]}
    ]},
    {"name": "Volume", "components": [
      {"type": "RectTransform", "fields": {"sizeDelta": [200, 20]}},
      {"type": "Image"},
      {"type": "Slider", "fields": {"minValue": 0, "maxValue": 100, "wholeNumbers": true, "value": 37.6}}
    ]},
    {"name": "OK", "components": [
      {"type": "RectTransform", "fields": {"sizeDelta": [160, 60], "anchoredPosition": [0, -120]}},
      {"type": "Image"},
      {"type": "Button", "fields": {"interactable": true, "targetGraphic": "OK"}}
    ]}
  ]
})";

TEST(UiReaders, AScreenFromATemplateWorksLikeOneBuiltInCode) {
    UiWorld ui;
    engine::ui::RegisterUiComponentReaders(ui.world);
    const engine::Template popup = engine::Template::Parse(nlohmann::json::parse(kPopup), "popup", "popup.json");
    engine::GameObject& root = engine::Instantiate(popup, &ui.root());

    EXPECT_EQ(root.GetComponent<engine::ui::Image>()->sprite(), "popup_bg");
    // The template's text has colour tags around "Enhance", and the visible text leaves them out.
    EXPECT_EQ(UiDriver::VisibleText("Canvas/Popup/Title"), "Enhance");
    EXPECT_EQ(UiDriver::Get<engine::ui::Text>("Canvas/Popup/Title").fontSize(), 40);
    auto& sound = UiDriver::Get<engine::ui::Toggle>("Canvas/Popup/Sound");
    EXPECT_FALSE(sound.isOn());
    // The template gives this reference as "Sound/Check", which is resolved from the popup's root
    // and not from the Sound object that holds the toggle.
    EXPECT_EQ(sound.graphic(), UiDriver::Find("Canvas/Popup/Sound/Check").GetComponent<engine::ui::Image>());
    // The authored isOn of false reaches the check mark too: its Image is disabled without any
    // call to SetIsOn.
    EXPECT_FALSE(sound.graphic()->enabled());
    // With wholeNumbers set, the authored 37.6 is rounded to the nearest whole number, 38.
    EXPECT_EQ(UiDriver::Get<engine::ui::Slider>("Canvas/Popup/Volume").value(), 38.0f);

    auto& ok = UiDriver::Get<engine::ui::Button>("Canvas/Popup/OK");
    int clicks = 0;
    // Subscribed before both clicks, so the count of 1 below shows that the tap on Sound did not
    // reach the OK button.
    auto counted = ok.onClick().Subscribe([&] { ++clicks; });
    UiDriver::Click("Canvas/Popup/OK");
    UiDriver::Click("Canvas/Popup/Sound");
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(sound.isOn());
    // 600 x 400 popup 100 above the centre; the button 120 below the popup's centre.
    EXPECT_EQ(UiDriver::ScreenPointOf("Canvas/Popup/OK"), engine::Vector2(540, 940));
}

TEST(UiReaders, ABadFieldNamesTheTemplateObjectAndField) {
    UiWorld ui;
    engine::ui::RegisterUiComponentReaders(ui.world);
    // The template parses although sizeDelta has three numbers. Parse stands outside the try block
    // because the error is expected only when Instantiate reads the field.
    const auto bad = engine::Template::Parse(nlohmann::json::parse(R"({"components": [
        {"type": "RectTransform", "fields": {"sizeDelta": [1, 2, 3]}}]})"), "bad", "bad.json");
    try {
        engine::Instantiate(bad, &ui.root());
        FAIL() << "no error";
    } catch (const engine::TemplateError& e) {
        const std::string message = e.what();
        // The message has to carry the file name passed to Parse, the field and the expected
        // shape, so that an author can find the wrong value from the text alone. Each check prints
        // the whole message when it fails.
        EXPECT_NE(message.find("bad.json"), std::string::npos) << message;
        EXPECT_NE(message.find("sizeDelta"), std::string::npos) << message;
        EXPECT_NE(message.find("expected [x, y]"), std::string::npos) << message;
    }
}

}  // namespace
