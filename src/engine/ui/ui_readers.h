// The template readers of the UI components, so screens and floating bars can come from
// templates as well as from code. The game's wiring calls this for every world it makes.
//
// Fields are named as the components' properties: "anchorMin": [0, 1], "sizeDelta": [160, 30],
// "color": [1, 1, 1, 0.5], "padding": [left, right, top, bottom], enumerations as their numbers,
// references to other elements of the template by path ("targetGraphic": "Background").
#pragma once

namespace engine {
class World;
}

namespace engine::ui {

void RegisterUiComponentReaders(World& world);

}  // namespace engine::ui
