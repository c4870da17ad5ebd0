// Language selection at start and the Japanese font preload.
#include "startup/font_preloader.h"

#include <array>
#include <exception>

#include "engine/awaitables.h"
#include "engine/log.h"
#include "engine/preferences.h"
#include "engine/service.h"
#include "engine/text.h"
#include "platform/device.h"
#include "platform/font_asset.h"
#include "platform/localization.h"

namespace game {

namespace {

// The fixed texts the Japanese character set is joined from.
constexpr std::array<std::string_view, 11> kJapaneseTexts = {
    // ASCII as Japanese texts use it (digits, Latin letters, punctuation).
    " !\"#$%&'()*+,-./0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_`abcdefghijklmnopqrstuvwxyz{|}~",
    // Hiragana.
    "ぁあぃいぅうぇえぉおかがきぎくぐけげこごさざしじすずせぜそぞただちぢっつづてでとどなにぬねのはばぱひびぴふぶぷへべぺほぼぽ"
    "まみむめもゃやゅゆょよらりるれろゎわゐゑをんゔゕゖ゛゜ゝゞ",
    // Katakana.
    "ァアィイゥウェエォオカガキギクグケゲコゴサザシジスズセゼソゾタダチヂッツヅテデトドナニヌネノハバパヒビピフブプヘベペホボポ"
    "マミムメモャヤュユョヨラリルレロヮワヰヱヲンヴヵヶヷヸヹヺーヽヾ",
    // Punctuation and full-width forms.
    "、。〃々〆〇〈〉《》「」『』【】〔〕〜・…‥　"
    "！＂＃＄％＆＇（）＊＋，－．／０１２３４５６７８９：；＜＝＞？＠ＡＢＣＤＥＦＧＨＩＪＫＬＭＮＯＰＱＲＳＴＵＶＷＸＹＺ"
    "［＼］＾＿｀ａｂｃｄｅｆｇｈｉｊｋｌｍｎｏｐｑｒｓｔｕｖｗｘｙｚ｛｜｝～",
    // Everyday kanji.
    "一右雨円王音下火花貝学気九休玉金空月犬見五口校左三山子四糸字耳七車手十出女小上森人水正生青夕石赤千川先早草足村"
    "大男竹中虫町天田土二日入年白八百文木本名目立力林六引羽雲園遠何科夏家歌画回会海絵外角楽活間丸岩顔汽記帰弓牛魚"
    "京強教近兄形計元言原戸古午後語工公広交光考行高黄合谷国黒今才細作算止市矢姉思紙寺自時室社弱首秋週春書少場色食"
    "心新親図数西声星晴切雪船線前組走多太体台地池知茶昼長鳥朝直通弟店点電刀冬当東答頭同道読内南肉馬売買麦半番父風"
    "分聞米歩母方北毎妹万明鳴毛門夜野友用曜来里理話",
    // Kanji of play: heroes, classes, combat, items, the shop and parties.
    "英雄戦闘攻撃防御装備武器具強化成功失敗経験値報酬宝箱職業剣士魔法使盗賊狩僧侶聖騎死霊術師蛮族暗殺者伝説神希通常"
    "属性炎氷雷混沌状態異絶毒避速度減増加技能習得自動却在庫持品確認取消設定量効果表示韓接続断再試起開始終了込保存削"
    "除登録変更入力以上内不可招待参脱退解散追放募集現最総利規約必要版禁期限端末別重複他機停由制例発生問題報告送受信"
    "完済未致命的初期準待敵味方倒復活全員勝負級段階封印鍵錠捨拾落割合率秒含葉",
    // Kanji of the content's names and descriptions (heroes, skills, items, sets).
    "与両主亡候兜刃刑判勇即叡召司君周呪呼喚団囲墓壊守宿審射導岳嵐巨帽幕張影急恵悲想慈所打抗抱抵指据捷損擁敏昂昇普智"
    "暁杖槌流深激煙熟燃物狂狐狙猛瞑短破祝祭福竜範糞結練罰耐肩衰袋補護貫賢身輪連鋼鍛鎧降隔隕霜霧靴骨鱗",
    // Kanji of the fields' names.
    "緑灰尾根峰峡代巣悪夢淵",
    // Kanji of the start-up and session texts.
    "運営管理者開送受信読込接続失敗起動使用表示端末別重複停止規約違反利用制限解除期限無期限版更新必要最新"
    "電話番号状況障害確立網線路協力願致頂恐縮誠申訳御座居処置対応案内情報",
    // Kanji of the screens' texts (the shop's among them).
    "平和安圏拡個枠軽移筋冷括弧各基件条次程費代購",
    // Kanji of the chat and the party screen.
    "覧獲測残承諾拒否",
};

}  // namespace

// Chooses the language at start and, when it is Japanese, adds the characters Japanese texts need
// to the Japanese fonts ahead of their use. Start runs FontStartupRoutine, which lets
// LocaleSelectionRoutine finish before it asks JapaneseSelected; a later change of language comes
// in through OnLanguageChanged. Both ways lead to StartPreload, and the preloaded flag stops a
// repeat once a preload has finished. The preference may hold another code for Japanese than the
// locale list does, and LocaleFor bridges the two.
bool LanguagePreference::IsJapaneseLocale(std::string_view localeCode) {
    return localeCode == platform::LocaleCodes::Japanese;
}

const platform::Locale* LanguagePreference::LocaleFor(std::string_view code) {
    // A preference holding JapaneseStored also matches the locale coded Japanese; without this the
    // saved choice could miss its locale. A code that matches nothing gives null, and the caller
    // then leaves the selection alone.
    const bool storedJapanese = code == platform::LocaleCodes::JapaneseStored;
    for (const platform::Locale& locale : platform::Localization::Current().AvailableLocales()) {
        if (locale.code == code || (storedJapanese && IsJapaneseLocale(locale.code))) return &locale;
    }
    return nullptr;
}

// The result is saved as the preference, hence the stored form for Japanese. Systems in neither
// Japanese nor Korean get English.
std::string LanguagePreference::CodeForSystemLanguage() {
    switch (platform::Device::Current().GetSystemLanguage()) {
        case platform::SystemLanguage::Japanese: return std::string(platform::LocaleCodes::JapaneseStored);
        case platform::SystemLanguage::Korean: return std::string(platform::LocaleCodes::Default);
        default: return std::string(platform::LocaleCodes::English);
    }
}

FontPreloader* FontPreloader::Instance() { return engine::Service<FontPreloader>::FindInScenes(); }

void FontPreloader::Awake() {
    if (!engine::Service<FontPreloader>::Register(*this)) {
        // Start checks this flag, so a second preloader does not launch another startup routine if
        // Start still reaches it while it is being destroyed.
        duplicate = true;
        engine::Destroy(gameObject());
        return;
    }
    engine::DontDestroyOnLoad(gameObject());
}

void FontPreloader::Start() {
    if (duplicate) return;
    StartRoutine(FontStartupRoutine());
}

void FontPreloader::OnDestroy() { engine::Service<FontPreloader>::Release(*this); }

engine::Routine FontPreloader::FontStartupRoutine() {
    // The order matters: JapaneseSelected reads the selected locale, which is settled only when
    // this routine has ended.
    co_await LocaleSelectionRoutine();
    if (JapaneseSelected()) StartPreload();
}

engine::Routine FontPreloader::LocaleSelectionRoutine() {
    platform::Localization& localization = platform::Localization::Current();
    engine::Task<void> initialization = localization.InitializationOperation();
    // The search through the available locales and the override of the system's own selection both
    // come after initialization, so that they work on its final state.
    co_await initialization;

    engine::Preferences& preferences = engine::Preferences::Current();
    std::string code;
    if (preferences.HasKey(LanguagePreference::Key)) {
        code = preferences.GetString(LanguagePreference::Key);
    } else {
        code = LanguagePreference::CodeForSystemLanguage();
        // Saved on the first start, so the device's language is consulted once; changing it later
        // does not switch the game's language.
        preferences.SetString(LanguagePreference::Key, code);
        preferences.Save();
    }

    // No locale matches: the localisation system's own selection stays.
    if (const platform::Locale* locale = LanguagePreference::LocaleFor(code)) localization.SetSelectedLocale(locale->code);
}

bool FontPreloader::JapaneseSelected() {
    const auto& selected = platform::Localization::Current().SelectedLocaleCode();
    // No selected locale counts as not Japanese.
    return selected && LanguagePreference::IsJapaneseLocale(*selected);
}

void FontPreloader::StartPreload() {
    if (preloaded || !JapaneseSelected()) return;
    // Observed by the preload itself: it logs and swallows every failure.
    (void)PreloadJapaneseAsync(engine::Ref<FontPreloader>(this), notoSansJPLight, notoSansJPBold);
}

void FontPreloader::OnLanguageChanged() {
    if (JapaneseSelected() && !preloaded) StartPreload();
}

// A plain concatenation that keeps repeats: 送, for one, stands in both the play and the start-up
// texts. A new Japanese text with a character outside these lists needs it added there to be
// preloaded.
std::string FontPreloader::BuildJapaneseCharacterSet() {
    std::string set;
    for (std::string_view text : kJapaneseTexts) set += text;
    return set;
}

// Works from its parameters and not from members, because the component may be destroyed while
// this waits. The shared pointers keep the fonts alive across the waits, and self is looked up
// again only at the end.
engine::Task<void> FontPreloader::PreloadJapaneseAsync(engine::Ref<FontPreloader> self,
                                                       std::shared_ptr<platform::FontAsset> light,
                                                       std::shared_ptr<platform::FontAsset> bold) {
    // One font is enough to go on; the loop skips the one that is null. With neither, preloaded
    // stays false.
    if (!light && !bold) {
        engine::Log::Error("Japanese font preload: neither Japanese font asset is set; Japanese text is drawn on demand");
        co_return;
    }
    try {
        co_await engine::Delay(0.1);
        const std::u32string characters = engine::text::ToCodePoints(BuildJapaneseCharacterSet());
        // Let a frame pass before the heavy part.
        co_await engine::NextFrame();

        for (platform::FontAsset* font : {light.get(), bold.get()}) {
            if (font == nullptr) continue;
            std::u32string missing;
            // Only the characters the font lacks are added, and a font that has them all is left
            // untouched.
            if (font->HasCharacters(characters, &missing)) continue;
            std::u32string notAdded;
            font->TryAddCharacters(missing, &notAdded);
            std::u32string stillMissing;
            // Asks the font again about the full set, so the warning counts what is still lacking
            // after the attempt, whatever TryAddCharacters reported.
            if (!font->HasCharacters(characters, &stillMissing)) {
                engine::Log::Warning("Japanese font preload: {} characters are not in font {}", stillMissing.size(),
                                     font->name());
            }
        }
        // Set even when characters are still lacking, so a font without some glyphs is not tried
        // again at each language change. An exception skips this line and leaves a later attempt
        // possible.
        if (FontPreloader* preloader = self.Get()) preloader->preloaded = true;
    } catch (const std::exception& e) {
        // StartPreload discards the task, so a failure has to be logged here; no caller awaits it
        // to see the exception.
        engine::Log::Error("Japanese font preload failed: {}", e.what());
    }
}

}  // namespace game
