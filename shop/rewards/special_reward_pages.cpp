/*
 * Plays three announcement pages on one pattern: InitEvent looks up child objects, InitView takes
 * the typed payload and sets the opening state, a routine or tween sequence animates, and Close
 * ends that and runs the payload's callback. The skin page closes itself, the number page waits
 * for its button, and the item page's button starts an animation that ends in closing. The skin
 * and item pages fly their picture to the lobby page, and close without a flight if it is not on
 * screen.
 */
#include "shop/rewards/special_reward_pages.h"

#include <string>
#include <utility>

#include "data/config/config_data.h"
#include "data/items/item_controller.h"
#include "engine/assets/asset.h"
#include "engine/async/component_routines.h"
#include "engine/async/waits.h"
#include "engine/tween/ease.h"
#include "engine/tween/transform_tweens.h"
#include "engine/tween/tween.h"
#include "engine/ui/ui_tweens.h"
#include "framework/assets/res_loader.h"
#include "shop/rewards/page_children.h"
#include "framework/lang/language_manager.h"
#include "framework/ui/ui_config.h"
#include "framework/ui/ui_manager.h"
#include "lobby/home/fixed_buttons.h"
#include "lobby/home/ui_lobby_page.h"

namespace Orvane {
namespace {

using eng::tween::Ease;

using reward_pages::Child;
using reward_pages::ChildComponent;
using reward_pages::SetActive;

// The any must hold exactly shared_ptr<Vo>. The pointer form of any_cast gives null for another
// type instead of throwing, so a shared_ptr to the base UIVo counts as no payload.
template <typename Vo>
std::shared_ptr<Vo> Payload(const std::any& data) {
    const auto* vo = std::any_cast<std::shared_ptr<Vo>>(&data);
    return vo != nullptr ? *vo : nullptr;
}

// The lobby page while it is on screen.
UILobbyPage* OpenLobby() {
    auto& ui = UIManager::instance();
    const int id = UIConfig::GetId(UIConfig::UILobbyPage);
    if (!ui.IsInited() || !ui.IsShowView(id)) return nullptr;
    return dynamic_cast<UILobbyPage*>(ui.GetUI(id));
}

void RunClosed(const std::shared_ptr<UIVo>& vo) {
    if (vo && vo->OnClosed) vo->OnClosed();
}

void SetIcon(const eng::Weak<eng::ui::Image>& image, const std::shared_ptr<eng::assets::Sprite>& sprite,
             bool nativeSize = true) {
    // By the time a load calls back, the image may be gone or the sprite missing; nothing is
    // changed then.
    if (auto* img = image.Get(); img && sprite) {
        img->SetSpriteName(sprite->Name());
        if (nativeSize) img->SetNativeSize();
    }
}

}  // namespace

// ---- skin ----

void UIRewardSkinPage::InitEvent() {
    UIBase::InitEvent();
    itemFly = Child(GetGameObject(), "Panel/ItemFly");
    iconImg = ChildComponent<eng::ui::Image>(GetGameObject(), "Panel/ItemFly/Icon");
}

void UIRewardSkinPage::InitView() {
    UIBase::InitView();
    vo = Payload<UIRewardSkinPageVo>(Data());
    auto& skins = GameConfig::ConfigData::game_skin;
    const auto* cfg = (vo && skins) ? skins->GetById(vo->skinId) : nullptr;
    if (cfg != nullptr) {
        const std::string icon = cfg->icon_path;
        auto image = iconImg;
        // Captures the weak image handle and a copy of the path, not the page, because the
        // callback may outlive the page.
        ResLoader::LoadSpriteAtlasSkin([image, icon](std::shared_ptr<eng::assets::SpriteAtlas> atlas) {
            // the skin fills the flying frame
            if (atlas) SetIcon(image, atlas->GetSprite(icon), false);
        });
    }
    if (auto* fly = itemFly.Get()) {
        eng::Transform* t = fly->GetTransform();
        eng::tween::Kill(t);
        t->SetLocalPosition(glm::vec3(0.0f));
        t->SetLocalScale(glm::vec3(0.0f));
        eng::tween::Scale(t, 1.0f, 0.5f).SetEase(Ease::OutBack);
    }
    if (showing_) showing_.Stop();
    showing_ = eng::StartRoutine(*this, Showing());
}

eng::Routine UIRewardSkinPage::Showing() {
    // The pop takes 0.5 s of this 1.5 s hold, so the skin rests at full size for about a second
    // before it leaves.
    co_await eng::WaitForSeconds(kHoldSeconds);
    UILobbyPage* lobby = OpenLobby();
    HomeProfileBtn* profile = lobby ? lobby->ProfileBtn() : nullptr;
    eng::GameObject* fly = itemFly.Get();
    // Without a profile button there is nothing to fly to, so the page closes at once and its
    // callback still runs.
    if (profile == nullptr || fly == nullptr) {
        Close();
        co_return;
    }
    eng::Transform* t = fly->GetTransform();
    t->SetLocalPosition(glm::vec3(0.0f));
    // the flight and the shrink start together; the page closes when both have ended
    auto running = std::make_shared<int>(2);
    // Each tween gets its own copy of this lambda, so the count is shared through a pointer; an
    // int held by value would be counted down separately in each. The move ends at 0.5 s and takes
    // 2 to 1, the shrink ends at 0.7 s, takes 1 to 0 and closes the page. The weak handles cover a
    // page or button destroyed in between.
    auto landed = [self = eng::Weak<UIRewardSkinPage>(this), button = eng::Weak<HomeProfileBtn>(profile), running] {
        if (--*running > 0 || !self) return;
        if (auto* b = button.Get()) b->PlayIconScale();
        self->Close();
    };
    eng::tween::Move(t, profile->IconImgPos(), 0.5f).SetEase(Ease::InBack).OnComplete(landed);
    eng::tween::Scale(t, 0.0f, 0.7f).SetEase(Ease::InBack).OnComplete(landed);
}

void UIRewardSkinPage::Close() {
    if (showing_) showing_.Stop();
    if (auto* fly = itemFly.Get()) eng::tween::Kill(fly->GetTransform());
    UIBase::Close();
    // The exchange empties vo before the callback runs, so a second Close cannot run it again, and
    // a callback that reopens this page does not lose the new payload. The returned pointer keeps
    // the old payload alive during the call.
    RunClosed(std::exchange(vo, nullptr));
}

// ---- coins to cards ----

void UIRewardSwitchAdCardPage::InitEvent() {
    UIBase::InitEvent();
    numText1 = ChildComponent<eng::ui::Text>(GetGameObject(), "Panel/Item1/Num");
    numText2 = ChildComponent<eng::ui::Text>(GetGameObject(), "Panel/Item2/Num");
    button = ChildComponent<AButton>(GetGameObject(), "Panel/Btn");
    if (auto* b = button.Get()) b->SetClickCallback([this] { Close(); });
}

void UIRewardSwitchAdCardPage::ShowNumbers() {
    if (auto* t = numText1.Get()) t->SetText(std::to_string(lastNum1));
    if (auto* t = numText2.Get()) t->SetText(std::to_string(lastNum2));
}

void UIRewardSwitchAdCardPage::InitView() {
    UIBase::InitView();
    vo = Payload<UIRewardSwitchAdCardPageVo>(Data());
    if (auto* b = button.Get()) b->GetGameObject()->SetActive(false);
    lastNum1 = vo ? vo->num1 : 0;
    lastNum2 = 0;
    ShowNumbers();
    if (showing_) showing_.Stop();
    showing_ = eng::StartRoutine(*this, Showing());
}

eng::Routine UIRewardSwitchAdCardPage::Showing() {
    co_await eng::WaitForSeconds(1.0f);
    const int num2 = vo ? vo->num2 : 0;
    // Both counts run together for one second, and each step rewrites both texts: with 95 and 3
    // the first goes from 95 to 0 while the second goes from 0 to 3. The last argument makes the
    // page their target, so that Kill(this) in Close reaches them.
    eng::tween::To<int>([this] { return lastNum1; },
                        [this](int v) {
                            lastNum1 = v;
                            ShowNumbers();
                        },
                        0, 1.0f, this);
    eng::tween::To<int>([this] { return lastNum2; },
                        [this](int v) {
                            lastNum2 = v;
                            ShowNumbers();
                        },
                        num2, 1.0f, this);
    // Measured from the start of the tweens, which take 1 s, so the button appears half a second
    // after the numbers stop and 2.5 s after opening.
    co_await eng::WaitForSeconds(1.5f);
    if (auto* b = button.Get()) {
        b->GetGameObject()->SetActive(true);
        eng::Transform* t = b->GetTransform();
        t->SetLocalScale(glm::vec3(0.0f));
        eng::tween::Scale(t, 1.0f, 0.2f).SetEase(Ease::OutBack);
    }
}

bool UIRewardSwitchAdCardPage::IsButtonShown() const {
    auto* b = button.Get();
    return b != nullptr && b->GetGameObject()->ActiveSelf();
}

void UIRewardSwitchAdCardPage::Close() {
    if (showing_) showing_.Stop();
    eng::tween::Kill(this);
    UIBase::Close();
    RunClosed(std::exchange(vo, nullptr));
}

// ---- newly available item ----

void UIRewardUnlockGetPage::InitEvent() {
    UIBase::InitEvent();
    eng::GameObject* root = GetGameObject();
    panel = Child(root, "Panel");
    panelAnim = Child(root, "PanelAnim");
    maskImg = ChildComponent<eng::ui::Image>(root, "Mask");
    nameText = ChildComponent<eng::ui::Text>(root, "Panel/Name");
    descText = ChildComponent<eng::ui::Text>(root, "Panel/Desc");
    btn = ChildComponent<AButton>(root, "Panel/Btn");
    iconImg = ChildComponent<eng::ui::Image>(root, "Panel/Image");
    iconImg2 = ChildComponent<eng::ui::Image>(root, "PanelAnim/ItemFly/Image");
    itemFly = Child(root, "PanelAnim/ItemFly");
    itemEffect = Child(root, "PanelAnim/ItemFly/effect_PropClaim");
    // OnBtnClick can fade the mask to nothing, so the template's colour is kept here for InitView
    // to put back.
    if (auto* m = maskImg.Get()) defaultMaskColor = m->Color();
    if (auto* b = btn.Get()) b->SetClickCallback([this] { OnBtnClick(); });
}

void UIRewardUnlockGetPage::InitView() {
    UIBase::InitView();
    vo = Payload<UIRewardUnlockGetPageVo>(Data());
    if (auto* p = panel.Get()) {
        p->SetActive(true);
        p->GetTransform()->SetLocalScale(glm::vec3(1.0f));
    }
    SetActive(panelAnim, false);
    if (auto* m = maskImg.Get()) m->SetColor(defaultMaskColor);
    SetActive(itemEffect, false);
    auto& items = GameConfig::ConfigData::game_itemprop;
    const auto* cfg = (vo && items) ? items->GetById(vo->itemId) : nullptr;
    if (cfg == nullptr) return;
    if (auto* t = nameText.Get()) t->SetText(LanguageManager::GetLanguageTxt(cfg->n_language_id));
    if (auto* t = descText.Get()) t->SetText(LanguageManager::GetLanguageTxt(cfg->d_language_id));
    // The same icon goes to the resting panel and to the copy that flies, because OnBtnClick swaps
    // one for the other.
    auto one = iconImg, two = iconImg2;
    ItemController::instance().LoadItemIcon(
        vo->itemId,
        [one, two](std::shared_ptr<eng::assets::Sprite> sprite) {
            SetIcon(one, sprite);
            SetIcon(two, sprite);
        },
        true);
}

void UIRewardUnlockGetPage::OnBtnClick() {
    SetActive(panel, false);
    eng::GameObject* anim = panelAnim.Get();
    if (anim == nullptr) {
        Close();
        return;
    }
    anim->SetActive(true);
    eng::Transform* animT = anim->GetTransform();
    animT->SetLocalScale(glm::vec3(0.0f));
    auto seq = eng::tween::CreateSequence();
    // Lets Kill(this) in Close end the whole sequence.
    seq.SetTarget(this);
    seq.Append(eng::tween::Scale(animT, 1.0f, 0.5f).SetEase(Ease::OutBack));
    UILobbyPage* lobby = OpenLobby();
    // If the lobby, its start button or the Text1 child is missing, there is no flight: the
    // sequence is just the 0.5 s pop, and the page closes when that ends.
    eng::GameObject* text1 = (lobby && lobby->StartBtn()) ? lobby->StartBtn()->GetGameObject()->FindChild("Text1") : nullptr;
    if (text1 != nullptr && itemFly) {
        eng::Transform* fly = itemFly->GetTransform();
        SetActive(itemEffect, true);
        fly->SetLocalPosition(glm::vec3(0.0f));
        // The inserted tweens start together at 1.0 s, half a second after the pop has ended. The
        // fade is done at 1.3 s, the move at 1.5 s and the shrink at 1.7 s, and it is the shrink
        // that decides when the page closes.
        seq.Insert(1.0f, eng::tween::Move(fly, text1->GetTransform()->Position(), 0.5f).SetEase(Ease::InBack));
        if (auto* m = maskImg.Get()) seq.Insert(1.0f, eng::ui::tweens::Fade(m, 0.0f, 0.3f));
        seq.Insert(1.0f, eng::tween::Scale(fly, 0.0f, 0.7f).SetEase(Ease::InBack));
    }
    auto self = eng::Weak<UIRewardUnlockGetPage>(this);
    seq.OnComplete([self] {
        if (self) self->Close();
    });
}

void UIRewardUnlockGetPage::Close() {
    eng::tween::Kill(this);
    UIBase::Close();
    RunClosed(std::exchange(vo, nullptr));
}

}  // namespace Orvane
