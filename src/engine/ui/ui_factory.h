// Building screens in code: each function makes a named element (with its RectTransform) under a
// parent, wired the usual way, and returns its main component. Sizes are in the canvas's units;
// positions are left at the parent's centre for the caller to set.
//
//   GameObject& canvas = ui::CreateCanvas("Canvas");
//   Button& ok = ui::CreateButton("OkButton", canvas.transform(), "OK");
//   ok.GetComponent<RectTransform>()->SetAnchoredPosition({0, -200});
#pragma once

#include <string>
#include <string_view>

#include "engine/color.h"
#include "engine/game_object.h"
#include "engine/vector2.h"

namespace engine::ui {

class Button;
class Dropdown;
class HorizontalLayoutGroup;
class Image;
class InputField;
class RectTransform;
class ScrollRect;
class Slider;
class Text;
class Toggle;

// A root canvas covering the screen, with a GraphicRaycaster.
GameObject& CreateCanvas(std::string name = "Canvas", int sortingOrder = 0);
// "EventSystem": an EventSystem with a StandaloneInputModule.
GameObject& CreateEventSystem(std::string name = "EventSystem");
// A bare element of the given size.
RectTransform& CreateElement(std::string name, Transform& parent, Vector2 size = {100.0f, 100.0f});
// An element stretched over its parent.
RectTransform& CreateStretched(std::string name, Transform& parent);
// An element that lays its children out left to right, `spacing` apart, each at its own size
// and centred on the left edge (a list's row).
HorizontalLayoutGroup& CreateRow(std::string name, Transform& parent, Vector2 size, float spacing = 0.0f);
Image& CreateImage(std::string name, Transform& parent, const Color& color = Color::white(),
                   Vector2 size = {100.0f, 100.0f});
Text& CreateText(std::string name, Transform& parent, std::string_view text, int fontSize = 14,
                 Vector2 size = {160.0f, 30.0f});
// An image with a button, and a child "Text" label stretched over it.
Button& CreateButton(std::string name, Transform& parent, std::string_view label, Vector2 size = {160.0f, 30.0f});
// "Background" (image, the target graphic) with "Checkmark" (the toggle's graphic), and "Label".
Toggle& CreateToggle(std::string name, Transform& parent, std::string_view label, Vector2 size = {160.0f, 20.0f});
// "Background", "Fill Area/Fill" (the fill) and "Handle Slide Area/Handle" (the handle).
Slider& CreateSlider(std::string name, Transform& parent, Vector2 size = {160.0f, 20.0f});
// An image with a dropdown and its caption "Label".
Dropdown& CreateDropdown(std::string name, Transform& parent, Vector2 size = {160.0f, 30.0f});
// An image with an input field, its "Placeholder" and its "Text".
InputField& CreateInputField(std::string name, Transform& parent, std::string_view placeholder = "",
                             Vector2 size = {160.0f, 30.0f});
// An image with a scroll view; "Viewport" (stretched, clipping) holds "Content" (anchored at the
// top, full width, its height fitted to a vertical layout of its children).
ScrollRect& CreateScrollView(std::string name, Transform& parent, Vector2 size = {200.0f, 200.0f});

}  // namespace engine::ui
