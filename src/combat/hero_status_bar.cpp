// The status bar's calls.
#include "combat/hero_status_bar.h"

namespace game {

void HeroStatusBar::Initialize(HeroProcessor*, bool) {}

}  // namespace game
