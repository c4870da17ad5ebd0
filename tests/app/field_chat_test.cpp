// The field scene's chat in `herofield run`: the player connects to the field's channel, meets a
// companion there, and the system lines the game posts are printed.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>

#include "app/game_run.h"
#include "engine/world.h"
#include "persistence/chat_service.h"
#include "social/chat_manager.h"
#include "support/temp_dir.h"

namespace {

TEST(FieldChatTest, TheRunPrintsTheConnectionAndEverySystemLineAndPlayersMeetOnTheField) {
    testing_support::TempDir temp;
    app::GameRunOptions options;
    options.dataDirectory = temp.path() / "data";
    options.account = "kim";
    options.nickname = "Kim";
    options.companions = {{"lee", "Lee"}};
    options.seconds = 3.0;
    int frames = 0;
    int mostUsers = 0;
    options.afterFieldFrame = [&](engine::World& world) {
        engine::WorldScope scope(world);
        game::ChatManager* chat = game::ChatManager::Instance();
        ASSERT_NE(chat, nullptr);
        mostUsers = std::max(mostUsers, chat->GetFieldUserCount());
        if (++frames == 30) game::IChatManager::Instance()->AddSystemMessage("a line of the game");
    };
    std::ostringstream out;
    std::ostringstream err;
    ASSERT_EQ(app::RunGame(options, nullptr, out, err), 0) << out.str() << err.str();
    const std::string text = out.str();
    const auto connected = text.find("\nchat: connected, field 1, 1 user\n");
    const auto line = text.find(" a line of the game\n");
    EXPECT_NE(connected, std::string::npos) << text;
    EXPECT_NE(text.find("\nlee: chat: connected, field 1, "), std::string::npos) << text;
    EXPECT_NE(line, std::string::npos) << text;
    EXPECT_LT(connected, line) << text;
    EXPECT_EQ(mostUsers, 2) << "Kim and Lee list each other";
}

}  // namespace
