#pragma once

#include <string>

#include "framework/core/singleton.h"

class PlayerSaveData;

namespace Orvane {

// The player's public face over the player record: name, avatar, area, first-launch month
// and level; and made-up names and avatars for simulated opponents.
class ProfileController : public Singleton<ProfileController> {
public:
    void Init();

    // The dressed skin's sprite name in the skin atlas.
    std::string Head() const;
    float HeadScale() const;
    // The chosen name, else "UserID" and the short id.
    std::string UserId() const;
    // Stores a name the editor allows and tells the lobby; any other text is refused
    // (logged, false), so a broken text never reaches the player record.
    bool SetUserId(const std::string& name);
    std::string Country() const;
    // "MM/yyyy" of the first launch, local time.
    std::string LoignT() const;
    int CurLev() const;
    std::string GetRandomUserFakeName() const;
    int GetRandomUserFakeSkinId() const;

private:
    PlayerSaveData& Player() const;
    PlayerSaveData* data = nullptr;
};

}  // namespace Orvane
