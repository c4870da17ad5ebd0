// What the start-up asks of the field session and the chat, which come with later subsystems:
// each call does nothing while its service does not exist.
#pragma once

namespace game {

struct FieldServices {
    // Disconnects the chat when a chat client exists.
    static void DisconnectChat();
    // Clears the field when the field scene's manager exists.
    static void ClearField();
};

}  // namespace game
