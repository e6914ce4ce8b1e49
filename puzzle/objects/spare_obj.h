#pragma once

#include <vector>

#include "engine/scene/component.h"
#include "puzzle/objects/match_obj.h"

namespace Orvane {

class NailObj;

// The spare row: a centred row of slots holding nails no box took.
class SpareObj : public eng::Component {
public:
    std::vector<eng::Transform*> slotTrans;  // every slot the row can ever show
    eng::Transform* effectObj = nullptr;     // shown where a new slot opens; plays its light when shown
    float slotDuration = 1.25f;

    void Init();
    bool AddNail(NailObj* nail, MatchResult& result);
    void RemoveNail(NailObj* nail);
    // Null before Init; the same list, refilled in slot order, on every call.
    const std::vector<NailObj*>* GetNailObjs();
    void ClearObj();
    void AddSlot();

    bool IsFull() const { return num_ == static_cast<int>(nailObjs_.size()); }
    int Num() const { return num_; }
    int RemainNum() const { return static_cast<int>(nailObjs_.size()) - num_; }
    bool IsMaxSlot() const { return curSlotNum_ >= maxSlotNum_; }
    int CurSlotNum() const { return curSlotNum_; }
    int MaxSlotNum() const { return maxSlotNum_; }
    float GetSlotStartPosX(int n) const { return -slotDuration * static_cast<float>(n - 1) / 2.0f; }
    bool IsInit() const { return isInit_; }

private:
    void Layout(bool showLast);
    void Announce();

    std::vector<NailObj*> nailObjs_;
    std::vector<NailObj*> nailList_;
    int num_ = 0;
    int curSlotNum_ = 0;
    int maxSlotNum_ = 0;
    bool isInit_ = false;
};

}  // namespace Orvane
