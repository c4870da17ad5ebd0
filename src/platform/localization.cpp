// Locale selection of one world.
#include "platform/localization.h"

#include "engine/world.h"

namespace platform {

TextLanguage LanguageOfCode(std::string_view code) {
    if (code == LocaleCodes::English) return TextLanguage::English;
    if (code == LocaleCodes::Japanese) return TextLanguage::Japanese;
    return TextLanguage::Default;
}

Localization::Localization()
    : locales{{std::string(LocaleCodes::Default), "한국어"},
              {std::string(LocaleCodes::English), "English"},
              {std::string(LocaleCodes::Japanese), "日本語"}} {}

Localization& Localization::Current() {
    return engine::World::Current().registry().GetOrCreate<Localization>();
}

void Localization::SetSelectedLocale(std::optional<std::string> code) {
    if (code == selected) return;
    selected = std::move(code);
    selectedLocaleChanged.Raise();
}

std::string Localization::CurrentCode() const {
    return selected ? *selected : std::string(LocaleCodes::Default);
}

}  // namespace platform
