/*
 * Keeps a flag for a side-bar entry in this run and a claim count in the player record, publishing
 * the same update message when either changes. Init has to come first: it registers for the entry
 * message and fetches the record, without which IsCollect is false and SetCollect does nothing.
 */
#include "data/startup/byte_left_bar_controller.h"

#include "data/save/data_save_manager.h"
#include "data/save/player_records.h"
#include "engine/core/object.h"
#include "framework/bus/game_global_event_config.h"
#include "framework/bus/pub_sub_manager.h"

namespace Orvane {

ByteLeftBarController::ByteLeftBarController() : ownerId_(eng::NextObjectId()) {}

ByteLeftBarController::~ByteLeftBarController() {
    // Checked first so that the destructor does not reach for a bus that no longer exists.
    if (PubSubManager::HasInstance()) PubSubManager::instance().unRegister(ownerId_);
}

void ByteLeftBarController::Init() {
    PubSubManager::instance().Register(GameGlobalEventConfig::EventId_Byte_LeftBarEnter, ownerId_,
                                       PlainHandler(this, &ByteLeftBarController::LeftBarEnter));
    playerSaveData =
        dynamic_cast<PlayerSaveData*>(DataSaveManager::instance().GetData(DataSaveManager::PlayerSaveData));
    isLeftBarEnter = false;
}

void ByteLeftBarController::LeftBarEnter() {
    isLeftBarEnter = true;
    PubSubManager::instance().Publish(GameGlobalEventConfig::EventId_Byte_LeftBarUpdate);
}

bool ByteLeftBarController::IsCollect() const {
    return playerSaveData != nullptr && playerSaveData->isByteLeftBarCollected > 0;
}

void ByteLeftBarController::SetCollect() {
    if (playerSaveData == nullptr) return;
    playerSaveData->isByteLeftBarCollected += 1;
    // Saved before the message goes out, so listeners find the new count already stored.
    playerSaveData->SaveData();
    PubSubManager::instance().Publish(GameGlobalEventConfig::EventId_Byte_LeftBarUpdate);
}

}  // namespace Orvane
