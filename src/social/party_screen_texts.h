// The party screen's words, one table per component. Localized texts are chosen by the selected
// locale (rules/localized_text.h); the others are one text in every language. Placeholders are
// the formatting library's.
#pragma once

#include <string_view>

#include "rules/localized_text.h"
#include "social/chat_texts.h"
#include "social/party_manager.h"

namespace game {

struct PartyManagementUITexts {
    // The leader's nickname, the head count, the most members.
    static constexpr LocalizedText TitleWithParty{"{}의 파티 ({}/{})", "{}'s party ({}/{})", "{}のパーティー ({}/{})"};
    static constexpr LocalizedText TitleWithoutParty{"파티", "Party", "パーティー"};
    // Joined directly behind the inviting leader's nickname; the default language's is the
    // suffix of the party name the service stores with an invitation.
    static constexpr LocalizedText InvitationRowSuffix{PartyManager::kPartyNameSuffix, "'s party", "のパーティー"};
    static constexpr LocalizedText CreatePartyLabel{"파티 만들기", "Create party", "パーティー作成"};
    static constexpr LocalizedText InviteLabel{"초대", "Invite", "招待"};
    static constexpr LocalizedText DisbandLabel{"해산", "Disband", "解散"};
    static constexpr LocalizedText LeaveLabel{"탈퇴", "Leave", "脱退"};
    static constexpr LocalizedText NoPartyLabel{"파티가 없습니다. 파티를 만들거나 초대를 받으세요.",
                                                "No party yet: make one or accept an invitation.",
                                                "パーティーがありません。作成するか招待を受けてください。"};
    static constexpr LocalizedText InvitationsLabel{"받은 초대", "Invitations", "受け取った招待"};
    static constexpr std::string_view CloseLabel = "X";
    // The menu bar's button that opens the screen.
    static constexpr LocalizedText MenuLabel{"파티", "Party", "パーティー"};
};

struct PartyMemberSlotTexts {
    // The hero's name, its enhancement level.
    static constexpr std::string_view HeroInfo = "{} +{}";
    // The combat power.
    static constexpr LocalizedText CombatPower{"전투력 {}", "Power {}", "戦闘力 {}"};
    // A member's hero the catalogue does not know.
    static constexpr std::string_view MissingHeroName = chat_texts::MissingName;
    static constexpr std::string_view LeaderMark = "\u2605";
    static constexpr LocalizedText KickLabel{"추방", "Kick", "追放"};
};

struct PartyInvitationSlotTexts {
    // Whole days, then the hours part.
    static constexpr LocalizedText Days{"{}일 {}시간 남음", "{}d {}h left", "残り{}日{}時間"};
    // Whole hours, then the minutes part.
    static constexpr LocalizedText Hours{"{}시간 {}분 남음", "{}h {}m left", "残り{}時間{}分"};
    // Whole minutes, then the seconds part.
    static constexpr LocalizedText Minutes{"{}분 {}초 남음", "{}m {}s left", "残り{}分{}秒"};
    // The seconds part.
    static constexpr LocalizedText Seconds{"{}초 남음", "{}s left", "残り{}秒"};
    static constexpr LocalizedText Expired{"만료됨", "Expired", "期限切れ"};
    static constexpr LocalizedText WaitingForServerTime{"서버 시간 확인 중...", "Waiting for the server time...",
                                                        "サーバー時間を確認中..."};
    static constexpr LocalizedText AcceptLabel{"수락", "Accept", "承諾"};
    static constexpr LocalizedText RejectLabel{"거절", "Reject", "拒否"};
};

struct PartyInvitePopupTexts {
    static constexpr LocalizedText InputLabel{"초대할 닉네임", "Nickname to invite", "招待するニックネーム"};
    static constexpr LocalizedText InviteLabel{"초대", "Invite", "招待"};
};

}  // namespace game
