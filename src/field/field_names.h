// A field's name in the player's language, as the field selection screen, the HUD and the idle
// mode show it: the English or Japanese name when that language is selected and the name is not
// empty, else the default-language name (also with no locale selected); each screen passes the
// placeholder it shows when there is no field.
#pragma once

#include <string>
#include <string_view>

#include "platform/localization.h"

namespace game {

// The names a field record carries (the catalogue's record has the same three fields).
struct FieldNames {
    std::string fieldName;    // default language
    std::string fieldNameEn;  // may be empty
    std::string fieldNameJp;  // may be empty
};

// `field` is anything with the three name fields; null shows `noFieldText`.
template <typename Field>
[[nodiscard]] std::string GetLocalizedFieldName(const Field* field, std::string_view noFieldText) {
    if (field == nullptr) return std::string(noFieldText);
    return platform::PickNameByLanguage(platform::CurrentLanguage(), field->fieldName, field->fieldNameEn,
                                        field->fieldNameJp);
}

}  // namespace game
