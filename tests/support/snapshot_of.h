// A snapshot of a JSON value as the database would deliver it (lists become maps, nulls and
// empty containers vanish, children in database order), built without a server.
#pragma once

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "platform/database/node.h"
#include "platform/database/path.h"
#include "platform/database/snapshot.h"

namespace testing_support {

inline platform::database::Snapshot SnapshotOf(const nlohmann::json& value, std::string key = "uid") {
    auto node = platform::database::NodeFromJson(value, platform::database::Path(), 0);
    if (!node.ok()) {
        ADD_FAILURE() << "not a database value: " << node.error().message;
        return {};
    }
    return platform::database::Snapshot(std::move(key), std::move(node).value());
}

}  // namespace testing_support
