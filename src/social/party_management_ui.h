// The party screen: the player's view of the party service (PartyManager), rebuilt from it on
// every change it announces and holding no party state of its own.
//
// - Without a party: the no-party section with the create button, and the invitations other
//   leaders sent, one row per leader (a second invitation of one leader is logged and skipped),
//   each with its countdown and accept and reject buttons.
// - In a party: the title with the leader and the head count, one row per member (the leader
//   first, then by nickname in code point order; a row keeps its place, so a member who joins
//   later comes last), the kick buttons and the invite and disband buttons for the leader, the
//   leave button for a member. A member whose published record can't be read gets no row.
// - A field change refreshes the rows' heroes. A `Kicked` event redraws nothing: the view stays
//   until the next redraw.
//
// Service calls are awaited on the main thread; a redraw begun before the screen is destroyed
// stops at its next step, and so does one overtaken by a later redraw, so a view drawn from an
// older record never replaces a newer one (a member who left does not come back). An invitation
// load asked for while one runs is dropped. The component
// sits on a host that stays active; `canvas` is its shown and hidden panel.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/component.h"
#include "engine/event.h"
#include "engine/game_object.h"
#include "engine/ref.h"
#include "engine/task.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "persistence/field_hero_data.h"
#include "persistence/party_service.h"
#include "social/party_invitation_slot.h"
#include "social/party_invite_popup.h"
#include "social/party_member_slot.h"
#include "social/party_records.h"

namespace game {

class PartyManager;

// The screen's elements below its host, as Build names them.
struct PartyScreenPaths {
    static constexpr std::string_view Host = "Party";
    static constexpr std::string_view Canvas = "Party/PartyCanvas";
    static constexpr std::string_view Title = "Party/PartyCanvas/TitleText";
    static constexpr std::string_view CloseButton = "Party/PartyCanvas/CloseButton";
    static constexpr std::string_view NoPartySection = "Party/PartyCanvas/NoPartySection";
    static constexpr std::string_view CreatePartyButton = "Party/PartyCanvas/NoPartySection/CreatePartyButton";
    static constexpr std::string_view InvitationSection = "Party/PartyCanvas/InvitationSection";
    static constexpr std::string_view InvitationList = "Party/PartyCanvas/InvitationSection/InvitationList";
    static constexpr std::string_view MyPartySection = "Party/PartyCanvas/MyPartySection";
    static constexpr std::string_view MemberList = "Party/PartyCanvas/MyPartySection/MemberList";
    static constexpr std::string_view InviteButton = "Party/PartyCanvas/MyPartySection/InviteButton";
    static constexpr std::string_view DisbandButton = "Party/PartyCanvas/MyPartySection/DisbandButton";
    static constexpr std::string_view LeaveButton = "Party/PartyCanvas/MyPartySection/LeaveButton";
    static constexpr std::string_view InvitePopup = "Party/PartyCanvas/InvitePopup";
    static constexpr std::string_view InviteInput = "Party/PartyCanvas/InvitePopup/Panel/NicknameInput";
    static constexpr std::string_view DirectInviteButton = "Party/PartyCanvas/InvitePopup/Panel/DirectInviteButton";
    static constexpr std::string_view InviteBackground = "Party/PartyCanvas/InvitePopup/Background";
};

class PartyManagementUI final : public engine::Component {
public:
    using MemberRowTemplate = std::function<PartyMemberSlot&(engine::Transform& parent)>;
    using InvitationRowTemplate = std::function<PartyInvitationSlot&(engine::Transform& parent)>;

    engine::Ref<engine::GameObject> canvas;
    engine::Ref<engine::ui::Text> titleText;
    engine::Ref<engine::ui::Button> closeButton;
    engine::Ref<engine::GameObject> noPartySection;
    engine::Ref<engine::GameObject> myPartySection;
    engine::Ref<engine::GameObject> invitationSection;
    engine::Ref<engine::ui::Button> createPartyButton;
    engine::Ref<engine::GameObject> memberListContent;
    engine::Ref<engine::ui::Button> inviteButton;
    engine::Ref<engine::ui::Button> disbandButton;
    engine::Ref<engine::ui::Button> leaveButton;
    engine::Ref<engine::GameObject> invitationListContent;
    MemberRowTemplate memberSlotPrefab;
    InvitationRowTemplate invitationSlotPrefab;
    engine::Ref<PartyInvitePopup> invitePopup;

    // The party screen of the current world, or null.
    [[nodiscard]] static PartyManagementUI* Instance();

    // Builds the host "Party" under `parent` (PartyScreenPaths), its panel hidden, and puts the
    // screen on it.
    static PartyManagementUI& Build(engine::Transform& parent);

    // Makes `button` the control that opens the screen.
    void BindOpenButton(engine::ui::Button& button);
    void OpenUI();
    void HideUI();
    [[nodiscard]] bool IsOpen() const;

    // Redraws the sections, the title and the member or invitation rows. Never fails.
    engine::Task<void> RefreshUI();
    // Rebuilds the member rows from `party`.
    engine::Task<void> RefreshPartyMembers(Party::PartyData party);
    // Rebuilds the invitation rows; at once nothing in a party or while a load runs.
    engine::Task<void> LoadInvitations();
    // Refreshes the hero, enhancement and combat power of every member row (`party` is not used).
    engine::Task<void> UpdatePartyMemberData(Party::PartyData party);
    // The step of LoadInvitations that makes the rows of the invitations it got: one per leader
    // in the order given (a later invitation of the same leader is logged and skipped).
    void ShowInvitations(const std::vector<Party::PartyInvite>& invites);

    // --- Controls and events. ---
    void OnCreatePartyClick();
    void OnInviteClick();
    void OnSendInvitation(const std::string& targetNickname);
    void OnDisbandClick();
    void OnLeaveClick();
    void OnKickMember(const std::string& memberNickname);
    void OnInvitationResponse(const std::string& leaderNickname, bool accept);
    void HandlePartyEvent(PartyEventType eventType, const std::string& text);
    void OnFieldChanged(std::int32_t fieldId);

    // --- What the screen shows, for its tests and the headless program. ---
    // The member rows in their order on screen.
    [[nodiscard]] std::vector<PartyMemberSlot*> MemberRows() const;
    [[nodiscard]] std::vector<PartyInvitationSlot*> InvitationRows() const;
    [[nodiscard]] bool IsLoadingInvitations() const { return isLoadingInvitations; }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    using Self = engine::Ref<PartyManagementUI>;

    // The hero's shown name: the catalogue's, else the missing-name placeholder.
    [[nodiscard]] static std::string HeroNameOf(const FieldHeroData& record);

    static engine::Task<void> RefreshUIAsync(Self self);
    static engine::Task<void> RefreshPartyMembersAsync(Self self, Party::PartyData party);
    static engine::Task<void> LoadInvitationsAsync(Self self);
    static engine::Task<void> UpdatePartyMemberDataAsync(Self self);
    static engine::Task<void> CreatePartyAsync(Self self);
    static engine::Task<void> KickMemberAsync(Self self, std::string member);
    static engine::Task<void> InvitationResponseAsync(Self self, std::string leader, bool accept);
    static engine::Task<void> FieldChangedAsync(Self self);

    engine::Ref<PartyManager> partyManager;
    std::map<std::string, engine::Ref<engine::GameObject>> memberSlots;
    std::vector<engine::Ref<engine::GameObject>> invitationSlots;
    bool isLoadingInvitations = false;
    // Counts of the redraws and member rebuilds begun: only the latest of overlapping ones goes on.
    std::uint64_t screenRedraws = 0;
    std::uint64_t memberRebuilds = 0;
    std::vector<engine::Subscription> buttonClicks;
    engine::Subscription partyEvents;
    engine::Subscription fieldChanged;
};

}  // namespace game
