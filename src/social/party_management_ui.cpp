// The party screen: its tree, its redraws from the party service and its buttons.
#include "social/party_management_ui.h"

#include <fmt/format.h>

#include <algorithm>
#include <set>
#include <utility>

#include "engine/log.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_factory.h"
#include "field/field_manager.h"
#include "persistence/data_manager.h"
#include "rules/hero_info.h"
#include "rules/hero_manager.h"
#include "rules/localized_text.h"
#include "social/party_manager.h"
#include "social/party_screen_texts.h"

namespace game {

using Texts = PartyManagementUITexts;

namespace {

const engine::Color kPanelColor(0.1f, 0.1f, 0.14f, 0.95f);

// `y` is the section's offset in the panel. MyPartySection covers much the same area as the other
// two sections, so the layout relies on RefreshUIAsync showing either that one or the other pair.
engine::GameObject& Section(std::string name, engine::Transform& parent, float y, float height) {
    engine::ui::RectTransform& section = engine::ui::CreateElement(std::move(name), parent, {800.0f, height});
    section.SetAnchoredPosition({0.0f, y});
    return section.gameObject();
}

// The layout group places the rows by their order as children, so a new row lands below the
// existing ones and nothing here sets row positions.
engine::GameObject& RowList(std::string name, engine::Transform& parent, float y) {
    engine::ui::RectTransform& list = engine::ui::CreateElement(std::move(name), parent, {780.0f, 400.0f});
    list.SetAnchoredPosition({0.0f, y});
    auto& layout = list.gameObject().AddComponent<engine::ui::VerticalLayoutGroup>();
    layout.SetSpacing(10.0f);
    layout.SetChildAlignment(engine::ui::TextAnchor::UpperLeft);
    return list.gameObject();
}

// The width is fixed at 220, so the offsets -250, 0 and 250 used in the party section leave gaps
// of 250 - 220 = 30 between neighbours.
engine::ui::Button& SectionButton(std::string name, engine::Transform& parent, std::string_view label, float x, float y) {
    engine::ui::Button& button = engine::ui::CreateButton(std::move(name), parent, label, {220.0f, 70.0f});
    button.rectTransform().SetAnchoredPosition({x, y});
    return button;
}

}  // namespace

// Searches on every call and keeps no pointer, so a destroyed screen is not handed out from an
// earlier lookup.
PartyManagementUI* PartyManagementUI::Instance() { return engine::FindFirstObjectOfType<PartyManagementUI>(); }

// Creates the elements first, then fills the references, and activates the host last, so that
// Awake finds the buttons it binds. The labels take the language of this moment and are not
// translated again; only the title and the invitation rows look the language up when they are
// redrawn.
PartyManagementUI& PartyManagementUI::Build(engine::Transform& parent) {
    using namespace engine::ui;
    const platform::TextLanguage language = DisplayLanguage();
    RectTransform& host = CreateStretched(std::string(PartyScreenPaths::Host), parent);
    engine::GameObject& object = host.gameObject();
    object.SetActive(false);  // every reference set before the screen wakes
    auto& self = object.AddComponent<PartyManagementUI>();

    Image& panel = CreateImage("PartyCanvas", object.transform(), kPanelColor, {900.0f, 1400.0f});
    engine::Transform& inside = panel.gameObject().transform();
    // Left empty because the text depends on the party; RefreshUIAsync fills it.
    Text& title = CreateText("TitleText", inside, "", 40, {700.0f, 60.0f});
    title.rectTransform().SetAnchoredPosition({0.0f, 640.0f});
    title.SetColor(engine::Color::white());
    Button& close = CreateButton("CloseButton", inside, Texts::CloseLabel, {70.0f, 70.0f});
    close.rectTransform().SetAnchoredPosition({400.0f, 640.0f});

    engine::GameObject& none = Section("NoPartySection", inside, 480.0f, 220.0f);
    Text& noneLabel = CreateText("NoPartyText", none.transform(), Texts::NoPartyLabel.Get(language), 28, {760.0f, 60.0f});
    noneLabel.rectTransform().SetAnchoredPosition({0.0f, 50.0f});
    noneLabel.SetColor(engine::Color::white());
    Button& create = SectionButton("CreatePartyButton", none.transform(), Texts::CreatePartyLabel.Get(language), 0.0f, -40.0f);

    engine::GameObject& invitations = Section("InvitationSection", inside, -100.0f, 900.0f);
    Text& invitationsLabel =
        CreateText("InvitationsText", invitations.transform(), Texts::InvitationsLabel.Get(language), 30, {760.0f, 50.0f});
    invitationsLabel.rectTransform().SetAnchoredPosition({0.0f, 400.0f});
    invitationsLabel.SetColor(engine::Color::white());
    engine::GameObject& invitationList = RowList("InvitationList", invitations.transform(), 150.0f);

    engine::GameObject& mine = Section("MyPartySection", inside, -40.0f, 1200.0f);
    engine::GameObject& memberList = RowList("MemberList", mine.transform(), 300.0f);
    Button& invite = SectionButton("InviteButton", mine.transform(), Texts::InviteLabel.Get(language), -250.0f, -500.0f);
    Button& disband = SectionButton("DisbandButton", mine.transform(), Texts::DisbandLabel.Get(language), 0.0f, -500.0f);
    Button& leave = SectionButton("LeaveButton", mine.transform(), Texts::LeaveLabel.Get(language), 250.0f, -500.0f);

    // Placed in the panel and not in a section, so switching sections during a redraw does not
    // touch an open popup.
    PartyInvitePopup& popup = PartyInvitePopup::Build(inside);

    self.canvas = &panel.gameObject();
    self.titleText = &title;
    self.closeButton = &close;
    self.noPartySection = &none;
    self.myPartySection = &mine;
    self.invitationSection = &invitations;
    self.createPartyButton = &create;
    self.memberListContent = &memberList;
    self.inviteButton = &invite;
    self.disbandButton = &disband;
    self.leaveButton = &leave;
    self.invitationListContent = &invitationList;
    // Rows are made through these two functions. The code that fills the lists tests them first
    // and makes no new row while one is unset.
    self.memberSlotPrefab = [](engine::Transform& rows) -> PartyMemberSlot& { return PartyMemberSlot::Build(rows); };
    self.invitationSlotPrefab = [](engine::Transform& rows) -> PartyInvitationSlot& {
        return PartyInvitationSlot::Build(rows);
    };
    self.invitePopup = &popup;
    // Hidden before the host is activated, so the first redraw, started by OnEnable, fills a panel
    // that is not on show yet.
    panel.gameObject().SetActive(false);
    object.SetActive(true);
    return self;
}

// ---- Life ------------------------------------------------------------------------------------

void PartyManagementUI::Awake() {
    // May be null if the service does not exist yet; OnEnable looks for it again.
    partyManager = PartyManager::Instance();
    // Ties a button to a handler of this class and skips a reference that is not set. The handlers
    // capture `this`, so their subscriptions are kept in `buttonClicks`, which OnDestroy empties.
    const auto bind = [this](const engine::Ref<engine::ui::Button>& control, void (PartyManagementUI::*handler)()) {
        if (engine::ui::Button* button = control.Get()) buttonClicks.push_back(button->onClick().Subscribe([this, handler] { (this->*handler)(); }));
    };
    bind(closeButton, &PartyManagementUI::HideUI);
    bind(createPartyButton, &PartyManagementUI::OnCreatePartyClick);
    bind(inviteButton, &PartyManagementUI::OnInviteClick);
    bind(disbandButton, &PartyManagementUI::OnDisbandClick);
    bind(leaveButton, &PartyManagementUI::OnLeaveClick);
}

// Event subscriptions last from enable to disable, while the button clicks last from Awake to
// OnDestroy. The redraw at the end catches up with changes that were announced while nothing was
// subscribed.
void PartyManagementUI::OnEnable() {
    if (!partyManager) partyManager = PartyManager::Instance();
    if (PartyManager* party = partyManager.Get()) {
        partyEvents = party->OnPartyEvent().Subscribe(
            [this](PartyEventType type, const std::string& text) { HandlePartyEvent(type, text); });
    }
    // Without a field manager at this moment, field changes are not followed until the screen is
    // enabled again.
    if (FieldManager::Instance() != nullptr) {
        fieldChanged = FieldManager::OnFieldChanged().Subscribe([this](std::int32_t fieldId) { OnFieldChanged(fieldId); });
    }
    (void)RefreshUI();
}

void PartyManagementUI::OnDisable() {
    partyEvents.Unsubscribe();
    fieldChanged.Unsubscribe();
}

// The clicks go first, so no button can reach the screen while its rows are taken down. A row may
// already have been destroyed with its list, in which case its reference yields null.
void PartyManagementUI::OnDestroy() {
    buttonClicks.clear();
    for (const auto& [nickname, row] : memberSlots) {
        if (engine::GameObject* object = row.Get()) engine::Destroy(*object);
    }
    memberSlots.clear();
}

// Adds a button and does not replace one bound earlier. The subscription ends with the screen, not
// with the button.
void PartyManagementUI::BindOpenButton(engine::ui::Button& button) {
    buttonClicks.push_back(button.onClick().Subscribe([this] { OpenUI(); }));
}

// The panel is shown at once and the redraw follows. In a party it has to wait for the record, so
// the previous content can be seen until then.
void PartyManagementUI::OpenUI() {
    if (engine::GameObject* panel = canvas.Get()) panel->SetActive(true);
    (void)RefreshUI();
}

// Only the panel is switched off. The host stays active, so events keep redrawing the hidden
// content.
void PartyManagementUI::HideUI() {
    if (engine::GameObject* panel = canvas.Get()) panel->SetActive(false);
}

bool PartyManagementUI::IsOpen() const {
    const engine::GameObject* panel = canvas.Get();
    return panel != nullptr && panel->activeSelf();
}

// ---- Redraws ---------------------------------------------------------------------------------

engine::Task<void> PartyManagementUI::RefreshUI() { return RefreshUIAsync(Self(this)); }

// The record is taken by value and moved into the coroutine, which still reads it after its waits,
// when a caller's object might be gone.
engine::Task<void> PartyManagementUI::RefreshPartyMembers(Party::PartyData party) {
    return RefreshPartyMembersAsync(Self(this), std::move(party));
}

engine::Task<void> PartyManagementUI::LoadInvitations() { return LoadInvitationsAsync(Self(this)); }

engine::Task<void> PartyManagementUI::UpdatePartyMemberData(Party::PartyData party) {
    (void)party;
    return UpdatePartyMemberDataAsync(Self(this));
}

// Holds a reference instead of `this` and resolves it again after the wait for the party record.
// Without a party there is no wait before the sections are switched, so that view changes in one
// go and only the invitations arrive later.
engine::Task<void> PartyManagementUI::RefreshUIAsync(Self self) {
    PartyManagementUI* screen = self.Get();
    PartyManager* party = screen != nullptr ? screen->partyManager.Get() : nullptr;
    if (party == nullptr) co_return;
    // If redraw 4 waits for its record and redraw 5 begins, the counter stands at 5 when the
    // record comes; 4 no longer matches and stops before changing anything.
    const std::uint64_t redraw = ++screen->screenRedraws;
    // Read once for the whole redraw, so the sections and the title follow the same answer even if
    // the service changes during the wait.
    const bool hasParty = party->IsInParty();
    std::optional<Party::PartyData> record;
    if (hasParty) {
        engine::Task<std::optional<Party::PartyData>> read = party->GetPartyData(party->CurrentPartyLeader());
        record = co_await read;
        screen = self.Get();
        // A redraw begun since has the newer state: this one's record must not overwrite it.
        if (screen == nullptr || screen->screenRedraws != redraw) co_return;
    }
    for (const engine::Ref<engine::GameObject>& section : {screen->noPartySection, screen->invitationSection}) {
        if (engine::GameObject* object = section.Get()) object->SetActive(!hasParty);
    }
    if (engine::GameObject* object = screen->myPartySection.Get()) object->SetActive(hasParty);
    const platform::TextLanguage language = DisplayLanguage();
    // Without a record the function goes on to the title for no party. LoadInvitationsAsync checks
    // IsInParty itself and returns at once if there is a party after all.
    if (hasParty && record) {
        if (engine::ui::Text* title = screen->titleText.Get()) {
            // The format text is a translation picked at run time, hence fmt::runtime:
            // placeholders are not checked when compiling, and one that does not fit throws. Each
            // translation must suit leader, head count and maximum. The record's members leave out
            // the leader, so 2 members show as 3.
            title->SetText(fmt::format(fmt::runtime(Texts::TitleWithParty.Get(language)), record->leaderNickname,
                                       record->members.size() + 1, record->maxMembers));
        }
        // Moves the record out, so it must stay below the title, which still reads it.
        engine::Task<void> rows = RefreshPartyMembersAsync(self, *std::move(record));
        co_await rows;
        co_return;
    }
    if (engine::ui::Text* title = screen->titleText.Get()) title->SetText(std::string(Texts::TitleWithoutParty.Get(language)));
    (void)screen->LoadInvitations();
}

// The placeholder covers three cases: no hero manager, an id the catalogue does not know, and a
// hero whose name is empty.
std::string PartyManagementUI::HeroNameOf(const FieldHeroData& record) {
    const HeroManager* heroes = HeroManager::Instance();
    const HeroInfo* hero = heroes != nullptr ? heroes->GetHeroInfo(record.heroUniqueId) : nullptr;
    if (hero == nullptr || hero->DisplayName().empty()) return std::string(PartyMemberSlotTexts::MissingHeroName);
    return hero->DisplayName();
}

// First drops the rows of players who are no longer in the party, then reads the published records
// one after another and fills or creates each row as its record arrives. The buttons are switched
// only after the last one. Every wait can end the run, either because the screen is gone or
// because a later rebuild has begun.
engine::Task<void> PartyManagementUI::RefreshPartyMembersAsync(Self self, Party::PartyData party) {
    PartyManagementUI* screen = self.Get();
    if (screen == nullptr) co_return;
    // Counted apart from `screenRedraws`, because RefreshPartyMembers can also be called directly,
    // without a screen redraw around it.
    const std::uint64_t rebuild = ++screen->memberRebuilds;
    std::vector<std::string> shown;
    for (const auto& [nickname, member] : party.members) {
        // The leader is left out here and put in front after sorting, so that nickname appears
        // once even if the record lists it as a member too. Leader `Mia` with members `Zed`, `Ann`
        // and `Mia` gives `Mia`, `Ann`, `Zed`.
        if (nickname != party.leaderNickname) shown.push_back(nickname);
    }
    // Code point order: UTF-8 compared byte by byte.
    std::sort(shown.begin(), shown.end());
    shown.insert(shown.begin(), party.leaderNickname);
    const std::set<std::string> current(shown.begin(), shown.end());
    // The iterator moves on only past rows that stay. For a removed row, erase returns the next
    // position, as the old iterator is no longer valid.
    for (auto it = screen->memberSlots.begin(); it != screen->memberSlots.end();) {
        if (current.contains(it->first)) {
            ++it;
            continue;
        }
        if (engine::GameObject* row = it->second.Get()) engine::Destroy(*row);
        it = screen->memberSlots.erase(it);
    }
    const DataManager* hub = DataManager::Instance();
    // Judged by the record being drawn and not by the service's current state, so the kick buttons
    // and the buttons below agree with the rows. Without a data manager the player is treated as a
    // plain member.
    const bool isLeader = hub != nullptr && party.leaderNickname == hub->Nickname();

    for (const std::string& nickname : shown) {
        // Looked up in every round, since the service may have been destroyed during the previous
        // wait.
        PartyManager* service = screen->partyManager.Get();
        if (service == nullptr) co_return;
        engine::Task<std::optional<FieldHeroData>> read = service->GetFieldHeroDataForUI(nickname);
        const std::optional<FieldHeroData> record = co_await read;
        screen = self.Get();
        // A rebuild begun since holds the newer party: this one would bring back rows it removed.
        if (screen == nullptr || screen->memberRebuilds != rebuild) co_return;
        if (!record) continue;  // no row, or the old one as it was
        // Looked up after the record came: an overlapping redraw may have made the row meanwhile.
        PartyMemberSlot* slot = nullptr;
        if (const auto found = screen->memberSlots.find(nickname); found != screen->memberSlots.end()) {
            if (engine::GameObject* row = found->second.Get()) slot = row->GetComponent<PartyMemberSlot>();
        }
        // True for a player without a row and also for one whose row was destroyed elsewhere; the
        // assignment below then replaces the stale reference.
        if (slot == nullptr) {
            engine::GameObject* list = screen->memberListContent.Get();
            if (list == nullptr || !screen->memberSlotPrefab) continue;
            slot = &screen->memberSlotPrefab(list->transform());
            screen->memberSlots[nickname] = &slot->gameObject();
        }
        // The leader's own row gets no kick button, in line with KickMember, which refuses the
        // player's own nickname.
        const bool canKick = isLeader && nickname != party.leaderNickname;
        slot->SetData(nickname, nickname == party.leaderNickname, HeroNameOf(*record), record->enhanceLevel,
                      record->combatPower, canKick);
        if (canKick) {
            // The action holds a reference to the screen and not a pointer, so a click on a row
            // that outlives the screen does nothing.
            slot->SetKickAction([self](const std::string& member) {
                if (PartyManagementUI* owner = self.Get()) owner->OnKickMember(member);
            });
        }
    }
    // The leader gets invite and disband, and everyone else gets leave. A rebuild that was
    // overtaken returns before this point and leaves the buttons to the later one.
    if (engine::ui::Button* button = screen->inviteButton.Get()) button->gameObject().SetActive(isLeader);
    if (engine::ui::Button* button = screen->disbandButton.Get()) button->gameObject().SetActive(isLeader);
    if (engine::ui::Button* button = screen->leaveButton.Get()) button->gameObject().SetActive(!isLeader);
}

// Refreshes only rows that exist: it neither adds nor removes any, and it does not count as a
// rebuild, so it does not stop one that is running.
engine::Task<void> PartyManagementUI::UpdatePartyMemberDataAsync(Self self) {
    PartyManagementUI* screen = self.Get();
    if (screen == nullptr) co_return;
    // A copy, because a rebuild may erase entries of `memberSlots` during a wait, and an iterator
    // standing on such an entry would become invalid.
    std::vector<std::pair<std::string, engine::Ref<engine::GameObject>>> rows(screen->memberSlots.begin(),
                                                                              screen->memberSlots.end());
    for (const auto& [nickname, row] : rows) {
        if (!row) continue;
        PartyManager* service = screen->partyManager.Get();
        if (service == nullptr) co_return;
        engine::Task<std::optional<FieldHeroData>> read = service->GetFieldHeroDataForUI(nickname);
        const std::optional<FieldHeroData> record = co_await read;
        screen = self.Get();
        if (screen == nullptr) co_return;
        // Resolved after the wait, since the row may have been destroyed in the meantime. Without
        // a record the row keeps its old values.
        engine::GameObject* object = row.Get();
        PartyMemberSlot* slot = object != nullptr ? object->GetComponent<PartyMemberSlot>() : nullptr;
        if (record && slot != nullptr) slot->UpdateData(HeroNameOf(*record), record->enhanceLevel, record->combatPower);
    }
}

// Removes the old rows, waits for the pending invitations and builds new rows from them. The list
// is therefore empty while loading, and it stays empty when the read fails.
engine::Task<void> PartyManagementUI::LoadInvitationsAsync(Self self) {
    PartyManagementUI* screen = self.Get();
    PartyManager* party = screen != nullptr ? screen->partyManager.Get() : nullptr;
    if (party == nullptr || party->IsInParty() || screen->isLoadingInvitations) co_return;
    // Set before the wait. Two loads running together would both clear the list first and both add
    // their rows afterwards, so every invitation would show twice.
    screen->isLoadingInvitations = true;
    for (const engine::Ref<engine::GameObject>& row : screen->invitationSlots) {
        if (engine::GameObject* object = row.Get()) engine::Destroy(*object);
    }
    screen->invitationSlots.clear();
    std::vector<Party::PartyInvite> invites;
    // Keeps the message of a failed step, so that the code runs on to the reset of the loading
    // flag before anything is logged.
    std::optional<std::string> failure;
    try {
        engine::Task<std::vector<Party::PartyInvite>> read = party->GetPendingInvites();
        invites = co_await read;
    } catch (const std::exception& e) {
        failure = e.what();
    }
    screen = self.Get();
    if (screen == nullptr) co_return;
    // The guard against overlapping loads is lifted on every way out.
    try {
        if (!failure) screen->ShowInvitations(invites);
    } catch (const std::exception& e) {
        failure = e.what();
    }
    screen->isLoadingInvitations = false;
    if (failure) engine::Log::Warning("party screen: the invitations could not be shown: {}", *failure);
}

// Only adds rows; clearing the old ones is left to LoadInvitationsAsync, so a direct call extends
// the list already shown.
void PartyManagementUI::ShowInvitations(const std::vector<Party::PartyInvite>& invites) {
    engine::GameObject* list = invitationListContent.Get();
    const std::string suffix(Texts::InvitationRowSuffix.Get(DisplayLanguage()));
    std::set<std::string> seen;
    const Self self(this);
    for (const Party::PartyInvite& invite : invites) {
        // insert reports false in `second` for a name already in the set, so the first invitation
        // wins. Senders `A`, `B`, `A` give rows for `A` and `B` and one warning.
        if (!seen.insert(invite.fromNickname).second) {
            engine::Log::Warning("party screen: a second invitation from {} is not shown", invite.fromNickname);
            continue;
        }
        if (list == nullptr || !invitationSlotPrefab) continue;
        PartyInvitationSlot& slot = invitationSlotPrefab(list->transform());
        slot.gameObject().SetActive(true);
        // An invitation without an expiry time is passed on with 0. The answer goes through a
        // reference to the screen, as with the kick action.
        slot.SetData(invite.fromNickname, invite.ExpiresAtMillis().value_or(0), invite.fromNickname + suffix,
                     [self](const std::string& leader, bool accept) {
                         if (PartyManagementUI* owner = self.Get()) owner->OnInvitationResponse(leader, accept);
                     });
        // Remembered so that the next load can destroy the row and InvitationRows can list it.
        invitationSlots.emplace_back(&slot.gameObject());
    }
}

// ---- Events ----------------------------------------------------------------------------------

void PartyManagementUI::HandlePartyEvent(PartyEventType eventType, const std::string& text) {
    (void)text;
    if (eventType == PartyEventType::Kicked) return;  // the view stays until the next redraw
    const PartyManager* party = partyManager.Get();
    // Outside a party a new invitation changes only the list, so the sections and title are left
    // alone. Inside one, the event takes the full redraw like the remaining types.
    if (eventType == PartyEventType::InviteReceived && party != nullptr && !party->IsInParty()) {
        (void)LoadInvitations();
        return;
    }
    (void)RefreshUI();
}

void PartyManagementUI::OnFieldChanged(std::int32_t fieldId) {
    (void)fieldId;
    (void)FieldChangedAsync(Self(this));
}

// Does nothing outside a party. The record read here only decides whether the rows are refreshed;
// their new values come from each player's own published record.
engine::Task<void> PartyManagementUI::FieldChangedAsync(Self self) {
    PartyManagementUI* screen = self.Get();
    PartyManager* party = screen != nullptr ? screen->partyManager.Get() : nullptr;
    if (party == nullptr || !party->IsInParty()) co_return;
    engine::Task<std::optional<Party::PartyData>> read = party->GetPartyData(party->CurrentPartyLeader());
    std::optional<Party::PartyData> record = co_await read;
    screen = self.Get();
    if (screen == nullptr || !record) co_return;
    engine::Task<void> rows = screen->UpdatePartyMemberData(*std::move(record));
    co_await rows;
}

// ---- Buttons ---------------------------------------------------------------------------------

void PartyManagementUI::OnCreatePartyClick() { (void)CreatePartyAsync(Self(this)); }

engine::Task<void> PartyManagementUI::CreatePartyAsync(Self self) {
    PartyManagementUI* screen = self.Get();
    PartyManager* party = screen != nullptr ? screen->partyManager.Get() : nullptr;
    if (party == nullptr) co_return;
    // Off during the wait, so a second click cannot start another creation.
    if (engine::ui::Button* create = screen->createPartyButton.Get()) create->SetInteractable(false);
    engine::Task<PartyResult> creating = party->CreateParty();
    const PartyResult result = co_await creating;
    screen = self.Get();
    if (screen == nullptr) co_return;
    // Reached after a failure as well, because CreateParty reports exceptions as a failed result
    // instead of throwing them on.
    if (engine::ui::Button* create = screen->createPartyButton.Get()) create->SetInteractable(true);
    // Success redraws through the Created event.
    if (!result.success) engine::Log::Warning("party screen: {}", result.message);
}

void PartyManagementUI::OnInviteClick() {
    PartyInvitePopup* popup = invitePopup.Get();
    if (popup == nullptr) return;
    const Self self(this);
    // The popup keeps this action until it closes and hands it the trimmed nickname once the
    // length fits; the invitation is then sent by OnSendInvitation.
    popup->Show([self](const std::string& nickname) {
        if (PartyManagementUI* owner = self.Get()) owner->OnSendInvitation(nickname);
    });
}

// The results of sending, disbanding and leaving are not examined: the events redraw.
void PartyManagementUI::OnSendInvitation(const std::string& targetNickname) {
    if (PartyManager* party = partyManager.Get()) (void)party->SendInvite(targetNickname);
}

void PartyManagementUI::OnDisbandClick() {
    if (PartyManager* party = partyManager.Get()) (void)party->DisbandParty();
}

void PartyManagementUI::OnLeaveClick() {
    if (PartyManager* party = partyManager.Get()) (void)party->LeaveParty();
}

// The nickname is copied into the coroutine, because the string it came from may belong to a row
// that a redraw destroys during the wait.
void PartyManagementUI::OnKickMember(const std::string& memberNickname) { (void)KickMemberAsync(Self(this), memberNickname); }

engine::Task<void> PartyManagementUI::KickMemberAsync(Self self, std::string member) {
    PartyManagementUI* screen = self.Get();
    PartyManager* party = screen != nullptr ? screen->partyManager.Get() : nullptr;
    if (party == nullptr) co_return;
    engine::Task<PartyResult> kicking = party->KickMember(member);
    const PartyResult result = co_await kicking;
    screen = self.Get();
    if (screen == nullptr) co_return;
    if (!result.success) {
        engine::Log::Error("party screen: {}", result.message);
        co_return;
    }
    // The MemberKicked event has already started a redraw by now. If that one is still waiting for
    // its record, this later one overtakes it through `screenRedraws`, so the two do not mix.
    engine::Task<void> redraw = screen->RefreshUI();
    co_await redraw;
}

void PartyManagementUI::OnInvitationResponse(const std::string& leaderNickname, bool accept) {
    (void)InvitationResponseAsync(Self(this), leaderNickname, accept);
}

// Accepting successfully closes the screen. A failed accept is logged and reloads the list, and a
// successful reject reloads it too, so the rows again match what the service holds.
engine::Task<void> PartyManagementUI::InvitationResponseAsync(Self self, std::string leader, bool accept) {
    PartyManagementUI* screen = self.Get();
    PartyManager* party = screen != nullptr ? screen->partyManager.Get() : nullptr;
    if (party == nullptr) co_return;
    engine::Task<PartyResult> answering = accept ? party->AcceptInvite(leader) : party->RejectInvite(leader);
    const PartyResult result = co_await answering;
    screen = self.Get();
    if (screen == nullptr) co_return;
    if (accept && result.success) {
        screen->HideUI();
        co_return;
    }
    if (accept) engine::Log::Warning("party screen: {}", result.message);
    if (!accept && !result.success) co_return;  // the row stays, both buttons off
    // Has no effect if another load is already running, since LoadInvitationsAsync drops
    // overlapping calls.
    engine::Task<void> reload = screen->LoadInvitations();
    co_await reload;
}

// ---- What is shown ---------------------------------------------------------------------------

std::vector<PartyMemberSlot*> PartyManagementUI::MemberRows() const {
    // Walks the list's children and not `memberSlots`: the map is ordered by nickname, while the
    // children stand in the order shown.
    std::vector<PartyMemberSlot*> rows;
    const engine::GameObject* list = memberListContent.Get();
    if (list == nullptr) return rows;
    for (std::size_t i = 0; i < list->transform().childCount(); ++i) {
        engine::GameObject& child = list->transform().GetChild(i).gameObject();
        // A row handed to Destroy can still be a child of the list for a while, so it is skipped
        // here.
        if (child.IsBeingDestroyed()) continue;
        if (auto* slot = child.GetComponent<PartyMemberSlot>()) rows.push_back(slot);
    }
    return rows;
}

// Follows `invitationSlots`, which is filled in the order the rows are made, and passes over
// references whose row is gone.
std::vector<PartyInvitationSlot*> PartyManagementUI::InvitationRows() const {
    std::vector<PartyInvitationSlot*> rows;
    for (const engine::Ref<engine::GameObject>& row : invitationSlots) {
        engine::GameObject* object = row.Get();
        if (auto* slot = object != nullptr ? object->GetComponent<PartyInvitationSlot>() : nullptr) rows.push_back(slot);
    }
    return rows;
}

}  // namespace game
