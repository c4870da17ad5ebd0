// The field session and the chat as the start-up reaches them.
#include "startup/field_services.h"

#include "persistence/chat_service.h"
#include "persistence/field_session.h"

namespace game {

void FieldServices::DisconnectChat() {
    if (IChatManager* chat = IChatManager::Instance()) chat->DisconnectChat();
}

void FieldServices::ClearField() {
    if (IFieldManager* field = IFieldManager::Instance()) field->ClearField();
}

}  // namespace game
