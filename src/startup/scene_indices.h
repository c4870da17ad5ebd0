// The game's scenes by build index.
#pragma once

namespace game {

inline constexpr int kIntroSceneIndex = 0;
inline constexpr int kFieldSceneIndex = 1;

}  // namespace game
