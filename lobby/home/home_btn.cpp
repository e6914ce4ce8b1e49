#include "lobby/home/home_btn.h"

#include "engine/async/waits.h"
#include "engine/scene/game_object.h"

namespace Orvane {

void HomeBtn::Init() {
    if (auto* b = button.Get()) b->SetClickCallback([this] { OnBtnClick(); });
}

bool HomeBtn::IsValid() {
    if (homeBtnInfo_ && homeBtnInfo_->IsValid) return homeBtnInfo_->IsValid();
    return true;
}

void HomeBtn::OnHide() { GetGameObject()->SetActive(false); }

eng::Routine HomeBtn::PlayProgressAnim(int /*num*/) { co_await eng::WaitForFixedStep{}; }

void HomeBtn::Refresh() {
    // a countdown started on a time already passed ends inside UpdateUI and asks again
    if (refreshing_) return;
    refreshing_ = true;
    if (!IsValid()) {
        OnHide();
    } else {
        // the fixed buttons are shown and hidden by the page's tab rules, not here
        if (IsRegistered()) GetGameObject()->SetActive(true);
        UpdateUI();
    }
    refreshing_ = false;
}

}  // namespace Orvane
