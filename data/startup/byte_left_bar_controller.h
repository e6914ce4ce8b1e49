#pragma once

#include "framework/core/singleton.h"

class PlayerSaveData;

namespace Orvane {

// Whether this run was entered from the host app's side bar, and how often its entry
// reward was claimed. Nothing publishes the entry message yet, so the flag stays false.
class ByteLeftBarController : public Singleton<ByteLeftBarController> {
public:
    ByteLeftBarController();
    ~ByteLeftBarController();

    void Init();
    bool IsLeftBarEnter() const { return isLeftBarEnter; }
    void LeftBarEnter();
    bool IsCollect() const;
    // Counts a claim, saves and announces it.
    void SetCollect();
    int GetControllerType() const { return 5; }  // ControllerType::ByteLeftBar

private:
    PlayerSaveData* playerSaveData = nullptr;
    bool isLeftBarEnter = false;
    int ownerId_;
};

// Created at start-up; it has nothing to set up.
class PropertyUIController : public Singleton<PropertyUIController> {
public:
    void Init() {}
};

}  // namespace Orvane
