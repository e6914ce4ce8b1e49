#pragma once

#include <map>
#include <memory>
#include <vector>

#include "engine/core/weak.h"
#include "engine/scene/component.h"
#include "framework/core/singleton.h"

namespace Orvane {

class ARedDot;

struct RedDotData {
    RedDotData(int id, int parentId) : ID(id), ParentID(parentId) {}
    int ID;
    int ParentID;
};

// A second badge mechanism: int ids in a parent table; an id is active when its own
// state is on or any child is active. Init before use.
class RedDotManager : public Singleton<RedDotManager> {
public:
    void Init();
    bool IsInited() const { return inited_; }
    // False (and nothing added) for an id that has a parent already.
    bool CreateRegister(const RedDotData& temp);
    void RegisterRedDot(int dotId, ARedDot* reddot);
    void UnRegisterRedDot(int dotId, ARedDot* redDot);
    void SetAcive(int dotId, bool show);
    bool IsActive(int dotId) const;
    int WidgetCount(int dotId) const;

private:
    void InitRegister();
    void RefreshRedDot(int dotId);

    bool inited_ = false;
    std::map<int, std::vector<int>> childDic;
    std::map<int, int> parentDic;
    std::map<int, bool> boolDic;
    std::map<int, std::vector<eng::Weak<ARedDot>>> cpDic;
};

// Shown exactly while its id is active.
class ARedDot : public eng::Component {
public:
    ARedDot() = default;
    ARedDot(const ARedDot& other) : eng::Component(other), DotId(other.DotId) {}

    int DotId = 0;

    int RedDotId() const { return DotId; }
    // Moves the widget to another id (0: none, hidden).
    void SetRedDotId(int value);
    void RefreshActive();

protected:
    void Start() override { SetRedDotId(DotId); }
    void OnDestroy() override;

private:
    int registeredId_ = 0;
};

}  // namespace Orvane
