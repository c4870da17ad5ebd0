// The idle mode.
#include "ui/idle_mode_ui.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "combat/audio_manager.h"
#include "combat/combat_effect_manager.h"
#include "combat/damage_number_manager.h"
#include "combat/preference_keys.h"
#include "engine/preferences.h"
#include "engine/service.h"
#include "engine/time.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_factory.h"
#include "engine/world.h"
#include "persistence/data_manager.h"
#include "persistence/profile_manager.h"
#include "startup/application.h"
#include "ui/device_status_hud.h"
#include "ui/field_names.h"
#include "ui/hud_field_link.h"
#include "ui/popup_builder.h"
#include "ui/screen_texts.h"

namespace game {

namespace {

// Runs an idle session over the field: entering saves the player's settings, lowers the frame
// rate, mutes sound and hides effects, and leaving puts them back. Build makes the overlay and
// wakes the component, whose Awake ties the slide's success to ExitIdleMode. The `active` flag
// steers the rest: rewards are counted and Update refreshes the texts only while it is set. The
// settings live twice, in members for a normal exit and in the preferences for a run that ends
// while idle, so saving, restoring and RestoreAfterInterruption must agree on the same keys.
constexpr std::string_view kRarityNames[] = {"Normal", "Rare", "Legendary", "Mythic"};
constexpr engine::Color kOverlayColor{0.0f, 0.0f, 0.0f, 0.96f};
constexpr engine::Color kTrackColor{0.12f, 0.12f, 0.12f, 1.0f};
constexpr engine::Vector2 kTrackSize{600.0f, 120.0f};
constexpr engine::Vector2 kHandleSize{100.0f, 100.0f};

// The enum's numeric value is the index into kRarityNames, itemSlots, countTexts and idleDrops, so
// the order of the enumerators and of those arrays must stay the same.
std::size_t IndexOf(ItemRarity rarity) { return static_cast<std::size_t>(rarity); }
// Guards the array accesses for rewards: a rarity beyond the four has index 4 or more and is not
// counted.
bool IsCounted(ItemRarity rarity) { return IndexOf(rarity) < IdleModeUI::kRarities.size(); }

// The four display flags, by preference key, and the saved keys of the volumes.
constexpr const char* kFlagKeys[] = {PreferenceKeys::SkillEffects, PreferenceKeys::HitEffects,
                                     PreferenceKeys::LocalHeroDamageNumbers, PreferenceKeys::PartyHeroDamageNumbers};
// Held apart from the flags because volumes are stored as floats and flags as integers, and each
// needs its own getter and setter.
constexpr const char* kVolumeKeys[] = {PreferenceKeys::BGMVolume, PreferenceKeys::SFXVolume};

// Puts the prefix before the setting's own key, so the copy never overwrites the live value. A key
// "x" is kept under "idleMode.saved.x".
std::string SavedKey(std::string_view key) { return std::string(IdleModePreferences::Prefix) + std::string(key); }

}  // namespace

// The rarity must be one of the four named ones, as it indexes the name table unchecked. Index 1
// gives a path ending in "/RareItemSlot", the same name Build gives the slot.
std::string IdleModePaths::ItemSlot(ItemRarity rarity) {
    return fmt::format("{}/{}ItemSlot", Canvas, kRarityNames[IndexOf(rarity)]);
}

std::string IdleModePaths::CountText(ItemRarity rarity) { return ItemSlot(rarity) + "/CountText"; }

// Negative time counts as zero and fractions are dropped. 3725.9 becomes 3725 seconds: 1 hour, 62
// % 60 = 2 minutes and 5 seconds, returned as {HoursMinutes, 1, 2} with the seconds left out. 120
// gives {MinutesSeconds, 2, 0}, and 59.9 gives {Seconds, 59, 0}.
IdleDuration IdleDuration::Of(double elapsedSeconds) {
    const auto total = static_cast<std::int64_t>(std::floor(std::max(0.0, elapsedSeconds)));
    const std::int64_t hours = total / 3600;
    const std::int64_t minutes = (total / 60) % 60;
    const std::int64_t seconds = total % 60;
    if (hours >= 1) return {Form::HoursMinutes, hours, minutes};
    if (minutes > 0) return {Form::MinutesSeconds, minutes, seconds};
    return {Form::Seconds, seconds, 0};
}

// The pattern depends on the language and is known only at run time, hence fmt::runtime. Each
// translation's placeholders must therefore suit the arguments passed here, two for the longer
// forms and one for seconds, as a mismatch shows up only as a thrown format error.
std::string IdleDuration::Format(platform::TextLanguage language) const {
    switch (form) {
        case Form::HoursMinutes:
            return fmt::format(fmt::runtime(screen_texts::IdleHoursMinutes.Get(language)), first, second);
        case Form::MinutesSeconds:
            return fmt::format(fmt::runtime(screen_texts::IdleMinutesSeconds.Get(language)), first, second);
        case Form::Seconds: break;
    }
    return fmt::format(fmt::runtime(screen_texts::IdleSeconds.Get(language)), first);
}

bool IdleModePreferences::RestoreAfterInterruption(engine::Preferences& preferences) {
    // Without the mark the last session ended normally or never began, so the player's current
    // values stay untouched.
    if (!preferences.HasKey(Mark)) return false;
    for (const char* key : kVolumeKeys) {
        const std::string saved = SavedKey(key);
        // A volume is copied back only if it was saved. A session entered without an audio manager
        // stores none, and the live volume is then left alone.
        if (preferences.HasKey(saved)) preferences.SetFloat(key, preferences.GetFloat(saved, AudioManager::kFullVolume));
        preferences.DeleteKey(saved);
    }
    for (const char* key : kFlagKeys) {
        const std::string saved = SavedKey(key);
        if (preferences.HasKey(saved)) preferences.SetInt(key, preferences.GetInt(saved, 1));
        preferences.DeleteKey(saved);
    }
    // The mark goes after all values are back, and one Save writes the whole change. The next
    // start then finds no mark and does nothing.
    preferences.DeleteKey(Mark);
    preferences.Save();
    return true;
}

IdleModeUI* IdleModeUI::Instance() {
    engine::World* world = engine::World::CurrentOrNull();
    if (world == nullptr) return nullptr;
    if (IdleModeUI* found = engine::Service<IdleModeUI>::Find(*world)) return found;
    if (world->isQuitting()) return nullptr;  // no search once the game has begun to quit
    return engine::Service<IdleModeUI>::FindInScenes(*world, true);
}

IdleModeUI& IdleModeUI::Build(engine::Transform& parent) {
    engine::GameObject& host = engine::ui::CreateStretched("IdleMode", parent).gameObject();
    // The host is switched off before the component is added, which holds Awake back until every
    // reference below is filled in. Otherwise Awake would find no slide to subscribe to and no
    // overlay to hide.
    host.SetActive(false);
    IdleModeUI& self = host.AddComponent<IdleModeUI>();

    // A full-screen backdrop: the field plays on underneath, out of reach of the pointer.
    engine::ui::Image& overlay = engine::ui::CreateImage("IdleModeCanvas", host.transform(), kOverlayColor);
    overlay.rectTransform().StretchToParent();
    engine::Transform& canvas = overlay.gameObject().transform();
    self.idleModeCanvas = &overlay.gameObject();
    self.batteryText = &PlaceText("BatteryText", canvas, {400.0f, 880.0f}, {200.0f, 50.0f}, 30);
    self.timeText = &PlaceText("TimeText", canvas, {0.0f, 600.0f}, {600.0f, 160.0f}, 120);
    self.accountLevelText = &PlaceText("AccountLevelText", canvas, {0.0f, 420.0f}, {700.0f, 60.0f}, 36);
    self.fieldNameText = &PlaceText("FieldNameText", canvas, {0.0f, 340.0f}, {700.0f, 60.0f}, 36);
    self.durationText = &PlaceText("DurationText", canvas, {0.0f, 240.0f}, {700.0f, 60.0f}, 40);
    self.goldAmountText = &PlaceText("GoldAmountText", canvas, {0.0f, 120.0f}, {700.0f, 60.0f}, 40);
    for (std::size_t i = 0; i < kRarities.size(); ++i) {
        // Centres fall at -330, -110, 110 and 330. With slots 180 wide, that leaves gaps of 40 and
        // a row symmetric about the middle.
        const float x = -330.0f + 220.0f * static_cast<float>(i);
        engine::GameObject& slot = PlaceElement(fmt::format("{}ItemSlot", kRarityNames[i]), canvas, {x, -60.0f}, {180.0f, 180.0f});
        self.itemSlots[i] = &slot;
        self.countTexts[i] = &PlaceText("CountText", slot.transform(), {0.0f, -60.0f}, {180.0f, 50.0f}, 32);
        // Slots start hidden; UpdateRewardTexts shows one once its rarity has a positive count.
        slot.SetActive(false);
    }

    // The track's pivot is its left edge, so its local x runs 0..600 and the handle's anchored x
    // is that same x.
    engine::ui::Image& track = engine::ui::CreateImage("SlideTrack", canvas, kTrackColor, kTrackSize);
    track.rectTransform().SetPivot({0.0f, 0.5f});
    // With the pivot on the left edge, x = -300 makes the 600-wide track span -300 to 300, centred
    // on the canvas.
    track.rectTransform().SetAnchoredPosition({-kTrackSize.x / 2.0f, -600.0f});
    SlideToUnlock& slide = track.gameObject().AddComponent<SlideToUnlock>();
    slide.slideTrack = &track.rectTransform();
    slide.hintText = &PlaceText("HintText", track.gameObject().transform(), {kTrackSize.x / 2.0f, 0.0f}, kTrackSize, 34);
    slide.hintText->SetText(std::string(screen_texts::SlideToUnlockHint));
    engine::ui::Image& handle = engine::ui::CreateImage("SlideHandle", track.gameObject().transform(), engine::Color::white(), kHandleSize);
    // Both anchors sit at the middle of the track's left edge, so an anchored x of 0 is the
    // track's start.
    handle.rectTransform().SetAnchorMin({0.0f, 0.5f});
    handle.rectTransform().SetAnchorMax({0.0f, 0.5f});
    slide.slideHandle = &handle.rectTransform();
    slide.slideHandleImage = &handle;
    self.slideToUnlock = &slide;

    host.SetActive(true);  // Awake subscribes to the slide and hides the overlay
    return self;
}

void IdleModeUI::Awake() {
    // A second instance fails to register and destroys its own host. It leaves `registered` false,
    // so its OnDestroy does not release the services held by the first.
    if (!engine::Service<IdleModeUI>::Register(*this)) {
        engine::Destroy(gameObject());
        return;
    }
    registered = true;
    engine::Service<IIdleModeRewards>::Register(*this);
    if (SlideToUnlock* slide = slideToUnlock.Get()) unlocked = slide->OnUnlockSuccess().Subscribe([this] { ExitIdleMode(); });
    ShowOverlay(false);
}

void IdleModeUI::OnDestroy() {
    // Dropped before anything else, so the slide can no longer call into a component that is going
    // away.
    unlocked.Unsubscribe();
    if (!registered) return;
    // The overlay going with its scene (a sign-out on the field) is no end of the game: the player
    // gets the settings back. A quit leaves them to the next start.
    if (active && !gameObject().world().isQuitting()) ExitIdleMode();
    engine::Service<IIdleModeRewards>::Release(*this);
    engine::Service<IdleModeUI>::Release(*this);
}

// Switches only the canvas child. The host stays active, so the component keeps receiving Update
// while the overlay is hidden.
void IdleModeUI::ShowOverlay(bool shown) {
    if (engine::GameObject* canvas = idleModeCanvas.Get()) canvas->SetActive(shown);
}

void IdleModeUI::EnterIdleMode() {
    // A second entry must stop here: it would save the muted and switched-off values as if they
    // were the player's own, and clear the rewards counted so far.
    if (active) return;
    active = true;
    enteredAt = engine::Time::timeAsDouble();
    lastRefreshAt = enteredAt;
    // Cleared before the first refresh, so the overlay does not open with the previous session's
    // gold and items.
    ResetSessionRewards();
    ShowOverlay(true);
    RefreshIdleDisplay();
    SaveDisplaySettings();  // before anything is switched off: the player's own values

    Application::Current().targetFrameRate = kIdleFrameRate;
    if (AudioManager* audio = AudioManager::Instance()) {
        audio->SetBGMVolume(0.0f);
        audio->SetSFXVolume(0.0f);
    }
    engine::Preferences::Current().SetInt(PreferenceKeys::SkillEffects, 0);  // effects spawned from now on stay hidden
    if (CombatEffectManager* effects = CombatEffectManager::Instance()) effects->SetHitEffectsEnabled(false);
    if (DamageNumberManager* numbers = DamageNumberManager::Instance()) {
        numbers->SetLocalHeroDamageEnabled(false);
        numbers->SetPartyHeroDamageEnabled(false);
    }
}

void IdleModeUI::ExitIdleMode() {
    if (!active) return;
    // Cleared first, so rewards arriving from here on are ignored. The totals themselves stay
    // readable until the next entry resets them.
    active = false;
    ShowOverlay(false);
    RestoreDisplaySettings();
}

void IdleModeUI::Update() {
    if (!active) return;
    const double now = engine::Time::timeAsDouble();
    // With the default interval of 30, a session entered at 100 refreshes on the first frame at or
    // after 130. The next wait counts from that frame's time, so a late frame moves the schedule
    // instead of causing a burst of catch-up refreshes.
    if (now - lastRefreshAt >= updateInterval) {
        RefreshIdleDisplay();
        lastRefreshAt = now;
    }
}

void IdleModeUI::ResetSessionRewards() {
    idleGold = 0;
    idleDrops.fill(0);
}

void IdleModeUI::SaveDisplaySettings() {
    engine::Preferences& preferences = engine::Preferences::Current();
    AudioManager* audio = AudioManager::Instance();
    // Decides whether volume copies are written below. Without an audio manager there is nothing
    // to read, and storing the members' values would later overwrite the real volumes.
    volumesSaved = audio != nullptr;
    if (audio != nullptr) {
        savedMusicVolume = audio->GetBGMVolume();
        savedEffectsVolume = audio->GetSFXVolume();
    }
    // A flag that was never stored counts as on, so the default of 1 must match what the rest of
    // this class takes for enabled.
    savedSkillEffects = preferences.GetInt(PreferenceKeys::SkillEffects, 1);
    savedHitEffects = preferences.GetInt(PreferenceKeys::HitEffects, 1);
    savedLocalHeroDamage = preferences.GetInt(PreferenceKeys::LocalHeroDamageNumbers, 1);
    savedPartyHeroDamage = preferences.GetInt(PreferenceKeys::PartyHeroDamageNumbers, 1);

    // Kept on storage too, so a run that ends while idle gives them back at the next start.
    if (volumesSaved) {
        preferences.SetFloat(SavedKey(PreferenceKeys::BGMVolume), savedMusicVolume);
        preferences.SetFloat(SavedKey(PreferenceKeys::SFXVolume), savedEffectsVolume);
    }
    preferences.SetInt(SavedKey(PreferenceKeys::SkillEffects), savedSkillEffects);
    preferences.SetInt(SavedKey(PreferenceKeys::HitEffects), savedHitEffects);
    preferences.SetInt(SavedKey(PreferenceKeys::LocalHeroDamageNumbers), savedLocalHeroDamage);
    preferences.SetInt(SavedKey(PreferenceKeys::PartyHeroDamageNumbers), savedPartyHeroDamage);
    // RestoreAfterInterruption looks at nothing else unless this mark is present. It is set with
    // the copies and written by the same Save, before EnterIdleMode changes any setting.
    preferences.SetInt(IdleModePreferences::Mark, 1);
    preferences.Save();
}

void IdleModeUI::RestoreDisplaySettings() {
    Application::Current().targetFrameRate = kNormalFrameRate;
    engine::Preferences& preferences = engine::Preferences::Current();
    if (AudioManager* audio = AudioManager::Instance()) {
        audio->SetBGMVolume(savedMusicVolume);
        audio->SetSFXVolume(savedEffectsVolume);
    }
    preferences.SetInt(PreferenceKeys::SkillEffects, savedSkillEffects);
    // Only a saved value of exactly 1 switches the effects back on; the damage numbers below
    // follow the same rule.
    if (CombatEffectManager* effects = CombatEffectManager::Instance()) effects->SetHitEffectsEnabled(savedHitEffects == 1);
    if (DamageNumberManager* numbers = DamageNumberManager::Instance()) {
        numbers->SetLocalHeroDamageEnabled(savedLocalHeroDamage == 1);
        numbers->SetPartyHeroDamageEnabled(savedPartyHeroDamage == 1);
    }
    // The copies and the mark are removed only after the values are back in force. If they stayed,
    // the next start would put these old values over changes the player made later.
    for (const char* key : kVolumeKeys) preferences.DeleteKey(SavedKey(key));
    for (const char* key : kFlagKeys) preferences.DeleteKey(SavedKey(key));
    preferences.DeleteKey(IdleModePreferences::Mark);
    preferences.Save();
}

namespace {

// A counter's sum held at the 32-bit range rather than wrapping to a negative count.
void AddHeld(std::int32_t& counter, std::int32_t amount) {
    // Widened before adding, since overflow of a signed 32-bit sum is undefined. 2147483600 + 100
    // gives 2147483700, which is then held at 2147483647.
    const std::int64_t sum = static_cast<std::int64_t>(counter) + amount;
    counter = static_cast<std::int32_t>(std::clamp<std::int64_t>(sum, std::numeric_limits<std::int32_t>::min(),
                                                                 std::numeric_limits<std::int32_t>::max()));
}

}  // namespace

// Gold earned outside a session is dropped here, so callers need not ask whether idle mode is on.
void IdleModeUI::AddGoldReward(std::int32_t amount) {
    if (active) AddHeld(idleGold, amount);
}

void IdleModeUI::AddItemReward(ItemRarity rarity, std::int32_t count) {
    if (active && IsCounted(rarity)) AddHeld(idleDrops[IndexOf(rarity)], count);
}

std::int32_t IdleModeUI::IdleDrops(ItemRarity rarity) const {
    // An uncounted rarity reads as 0 rather than reaching past the array.
    return IsCounted(rarity) ? idleDrops[IndexOf(rarity)] : 0;
}

void IdleModeUI::RefreshIdleDisplay() {
    DeviceStatusHUD::ShowBattery(batteryText.Get());
    DeviceStatusHUD::ShowClock(timeText.Get(), screen_texts::ClockPattern);
    UpdateAccountLevelText();
    UpdateFieldNameText();
    UpdateDurationText();
    UpdateRewardTexts();
}

void IdleModeUI::UpdateAccountLevelText() {
    engine::ui::Text* text = accountLevelText.Get();
    if (text == nullptr) return;
    DataManager* hub = DataManager::Instance();
    const ProfileManager* profile = hub != nullptr ? hub->ProfileManager() : nullptr;
    // A missing data manager and a missing profile end alike, with a placeholder in place of the
    // level.
    if (profile == nullptr) {
        text->SetText(std::string(screen_texts::IdleNoAccountLevel));
        return;
    }
    // Progress goes in as a percentage: 0.25 is passed as 25.
    text->SetText(screen_texts::FormatExperience(profile->Level(), profile->GetLevelProgress() * 100.0f));
}

void IdleModeUI::UpdateFieldNameText() {
    engine::ui::Text* text = fieldNameText.Get();
    // Without a field manager the text keeps what it last showed. With a manager but no current
    // field, null is passed on together with the NoField text.
    if (text == nullptr || !hud_field::HasFieldManager()) return;
    text->SetText(GetLocalizedFieldName(hud_field::CurrentField(), screen_texts::NoField));
}

void IdleModeUI::UpdateDurationText() {
    engine::ui::Text* text = durationText.Get();
    if (text == nullptr) return;
    // Measured from entry on the same game clock that times the refreshes, so the shown value
    // moves only when a refresh runs.
    const IdleDuration duration = IdleDuration::Of(engine::Time::timeAsDouble() - enteredAt);
    text->SetText(duration.Format(platform::CurrentLanguage()));
}

void IdleModeUI::UpdateRewardTexts() {
    if (engine::ui::Text* gold = goldAmountText.Get()) gold->SetText(screen_texts::FormatIdleGold(idleGold));
    for (std::size_t i = 0; i < kRarities.size(); ++i) {
        engine::GameObject* slot = itemSlots[i].Get();
        const std::int32_t count = idleDrops[i];
        // An empty slot is hidden and its old number left in place. That number is not seen,
        // because a slot shown again gets its text in the same pass.
        if (count <= 0) {
            if (slot != nullptr) slot->SetActive(false);
            continue;
        }
        if (slot != nullptr) slot->SetActive(true);
        if (engine::ui::Text* text = countTexts[i].Get()) text->SetText(screen_texts::FormatIdleCount(count));
    }
}

}  // namespace game
