// What the player's data calls of the screens: the hero management screen's detail panel, which
// the inventory refreshes after a worn item changes, and the chat window (system lines, other
// players' lines, its size). The screens implement these on their components; the inventory and
// the settings screen find them among the active objects of the loaded scenes and do nothing
// while there are none.
#pragma once

#include <memory>
#include <string>

namespace game {

struct HeroData;

// The panel of the hero management screen that shows one roster hero.
class IHeroDetailPanel {
public:
    // The roster index of the hero shown; -1 when none.
    [[nodiscard]] virtual int ShownHeroIndex() const = 0;
    // Shows that hero again (stats, equipment, skills).
    virtual void SetHeroData(int heroIndex, const std::shared_ptr<HeroData>& heroData) = 0;

protected:
    ~IHeroDetailPanel() = default;
};

// The hero management screen; its detail panel is among its object's children.
class IHeroManagementScreen {
public:
    virtual ~IHeroManagementScreen() = default;
};

// The chat window.
class IChatWindow {
public:
    // Appends one line marked as a system message.
    virtual void AddSystemMessage(const std::string& message) = 0;
    // Appends another player's chat line; `sender` is its header (the chat header format with
    // the sender's level and nickname).
    virtual void OnReceiveMessage(const std::string& sender, const std::string& message) = 0;
    // Reads the chat-size preference (game::ChatSizePreference) and applies it: below 1 hides the
    // chat log, 1 to 10 show it at that height.
    virtual void ApplyChatSize() = 0;

protected:
    ~IChatWindow() = default;
};

}  // namespace game
