// Locale selection of one world.
#include "platform/localization.h"

#include <algorithm>

#include "engine/world.h"

namespace platform {

// Keeps one world's locale list and selection, and maps the selected code to a text language.
// Current fetches the instance from the world's registry, so worlds do not share a selection.
// Initialisation is a task created on first request and completed later from a service pump.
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

engine::Task<void> Localization::InitializationOperation() {
    if (!initializationTask) {
        engine::World& world = engine::World::Current();
        initialization = std::make_shared<engine::TaskCompletionSource<void>>(world);
        initializationTask = initialization->GetTask();
        initializationPump = world.AddServicePump([this] { CompleteInitialization(); });
    }
    return *initializationTask;
}

void Localization::CompleteInitialization() {
    // The pump may call this repeatedly: while held it changes nothing, and once completed it
    // returns early, so the result is set only once.
    if (initialized || initializationHeld || !initialization) return;
    // Set before the result, so code resumed by the task already finds IsInitialized true.
    initialized = true;
    initialization->SetResult();
}

const Locale* Localization::SelectedLocale() const {
    if (!selected) return nullptr;
    auto it = std::find_if(locales.begin(), locales.end(), [&](const Locale& l) { return l.code == *selected; });
    return it == locales.end() ? nullptr : &*it;
}

void Localization::SetSelectedLocale(std::optional<std::string> code) {
    if (code == selected) return;
    // Stored before the event is raised, so handlers that ask for the current code get the new
    // one.
    selected = std::move(code);
    selectedLocaleChanged.Raise();
}

std::string Localization::CurrentCode() const {
    return selected ? *selected : std::string(LocaleCodes::Default);
}

}  // namespace platform
