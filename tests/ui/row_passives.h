// A passive skill as a screen row gives it: its class name in "class" beside its fields, made as
// content makes it.
#pragma once

#include <memory>
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

#include "rules/content_reader.h"
#include "rules/content_readers.h"
#include "rules/passive_skill.h"

namespace testing_support {

inline std::shared_ptr<const game::PassiveSkill> RowPassive(const nlohmann::json& fields) {
    static const game::ContentReaders readers = game::ContentReaders::Default();
    const std::string passiveClass = fields.at("class").get<std::string>();
    const auto reader = readers.passiveSkills.find(passiveClass);
    if (reader == readers.passiveSkills.end()) throw std::runtime_error("unknown passive " + passiveClass);
    nlohmann::json object = fields;
    object.erase("class");
    game::EntryReader entry(object, "row");
    auto passive = reader->second(entry);
    entry.Finish();
    return passive;
}

}  // namespace testing_support
