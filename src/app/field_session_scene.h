// The field session of the field scene: the field manager over the content's catalogue (its
// terrain templates, music source and clips, priority list) with its sub-systems, the gold-rate
// meter, the party groups of the heroes on the field and the stat manager of the summoned hero.
#pragma once

namespace app {

// Builds them in the current world's active scene.
void BuildFieldSession();

}  // namespace app
