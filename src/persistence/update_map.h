// A multi-path update of one node: paths relative to it -> values (null removes the path). What
// the codecs' partial-path builders give and the database service writes.
#pragma once

#include <map>
#include <nlohmann/json.hpp>
#include <string>

namespace game {

using UpdateMap = std::map<std::string, nlohmann::json>;

// `into` with the entries of `more` added (an entry of `into` for the same path stays).
inline UpdateMap& Merge(UpdateMap& into, UpdateMap more) {
    into.merge(more);
    return into;
}

}  // namespace game
