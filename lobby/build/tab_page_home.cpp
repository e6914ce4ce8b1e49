/*
 * Runs the build controls over the 3D home and holds back whatever needs that home until it has
 * loaded. InitEvent, OnTabPageShow and InCleanMode raise wait flags, and Update settles them in
 * the order init, show, build mode once LoadFinish holds. In build mode a tap goes from
 * OnclickBuildBtn to CostCoin, whose result returns to OnBuildResult; that may play the banner
 * and, when stars or work run out, publishes the message to leave. The star count taken on entry
 * scales the star bar, whose end also sets where the coins start.
 */
#include "lobby/build/tab_page_home.h"

#include <algorithm>

#include <fmt/format.h>

#include "data/config/weekly_task_ports.h"
#include "data/items/item_controller.h"
#include "data/sdk/game_track_event.h"
#include "data/sdk/game_track_event_config.h"
#include "data/sdk/nimbet_sdk.h"
#include "data/startup/system_unlock.h"
#include "engine/camera/camera.h"
#include "engine/loop/time.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/tween/tween.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_camera.h"
#include "engine/ui/ui_tweens.h"
#include "engine/ui/canvas.h"
#include "framework/audio/audio_config.h"
#include "framework/bus/game_global_event_config.h"
#include "framework/bus/play_audio.h"
#include "framework/bus/pub_sub_manager.h"
#include "framework/core/utils.h"
#include "framework/lang/language_manager.h"
#include "framework/widgets/a_button.h"
#include "lobby/build/build_home_controller.h"
#include "lobby/build/build_home_manager.h"
#include "lobby/build/build_home_ports.h"
#include "lobby/build/home_scene_loader.h"
#include "puzzle/guide/guide_controller.h"
#include "puzzle/level/level_controller.h"

namespace Orvane {
namespace {

namespace tw = eng::tween;
using Events = GameGlobalEventConfig;
using Track = GameTrackEventConfig;

constexpr int kStar = 1;
// Set by InitEvent, so the tab initialised last is the current one; OnDestroy lets go of it only
// if it is still the same tab.
eng::Weak<TabPageHome> g_current;

BuildHomeController& Homes() {
    return BuildHomeController::instance();
}

int Stars() {
    return ItemController::instance().GetItemCount(kStar);
}

bool BuildUnlocked() {
    return SystemUnlock::IsSystemUnlock(SystemUnlockType::Build);
}

void SetActive(eng::GameObject* go, bool on) {
    if (go != nullptr) go->SetActive(on);
}

// Takes any component and switches its whole object; null is accepted, so widgets a template lacks
// are simply passed over.
template <typename T>
void SetActive(T* c, bool on) {
    if (c != nullptr) c->GetGameObject()->SetActive(on);
}

std::string Txt(int id) {
    return LanguageManager::GetLanguageTxt(id);
}

// The camera the tab's canvas is drawn through; null for an overlay canvas.
eng::ui::UiCamera* UiCameraOf(const eng::GameObject* go) {
    auto* canvas = go->GetComponentInParent<eng::ui::Canvas>(true);
    if (canvas == nullptr) return nullptr;
    // Mode and camera are read from the root canvas, since a nested canvas is drawn the way its
    // root is.
    if (eng::ui::Canvas* root = canvas->RootCanvas()) canvas = root;
    return canvas->GetRenderMode() == eng::ui::RenderMode::ScreenSpaceOverlay ? nullptr : canvas->WorldCamera();
}

}  // namespace

TabPageHome* TabPageHome::Current() {
    return g_current.Get();
}

// Looks widgets up by path below the tab's own transform. A path that is not found leaves its
// member null, which is why the methods here test widgets before use. Texts may sit on a child of
// the named object, even an inactive one, while buttons must sit on the object itself.
void TabPageHome::FindWidgets() {
    eng::Transform* root = GetGameObject()->GetTransform();
    auto go = [root](const char* path) -> eng::GameObject* {
        eng::Transform* t = root->Find(path);
        return t ? t->GetGameObject() : nullptr;
    };
    auto text = [&go](const char* path) -> eng::ui::Text* {
        eng::GameObject* o = go(path);
        return o ? o->GetComponentInChildren<eng::ui::Text>(true) : nullptr;
    };
    auto button = [&go](const char* path) -> AButton* {
        eng::GameObject* o = go(path);
        return o ? o->GetComponent<AButton>() : nullptr;
    };
    auto rect = [root](const char* path) -> eng::ui::RectTransform* {
        eng::Transform* t = root->Find(path);
        return t ? eng::ui::AsRect(t) : nullptr;
    };
    txtComp_ = text("mask/complete/txt_comp");
    txtName_ = text("Title/txt_name");
    txtName2_ = text("txt_name");
    if (eng::GameObject* p = go("Title/tatalProgress")) tatalProgress_ = p->GetComponent<eng::ui::Image>();
    btnClose_ = button("btn_close");
    btnBuild_ = button("btn_build");
    btnBuildBg_ = button("btn_build/btn_build_bg");
    btnLast_ = button("btn_last");
    btnNext_ = button("btn_next");
    manProcess_ = rect("ui_processman");
    manProcessText_ = text("ui_processman");
    chananjianzao_ = text("btn_build/chananjianzao");
    fullbutton_ = go("fullbutton");
    effectBuildBtn_ = go("btn_build/effect_BuildBtn");
    completeNode_ = go("mask/complete");
    progress_ = rect("btn_build/bg/progress");
    guideFinger1_ = go("fullbutton/GuideFinger");
    guideFinger2_ = go("btn_build/GuideFinger");
    maskRect_ = rect("mask");
    followFx_ = go("mask/followFx");
    buildFx_ = go("btn_build/FX_uilztx");
    starNumber_ = text("btn_build/Image/number");
    title_ = go("Title");
    lock_ = go("Lock");
    currencyStarBar_ = go("CurrencyStarBar");
}

void TabPageHome::InitEvent() {
    TabPage::InitEvent();
    g_current = this;
    auto& bus = PubSubManager::instance();
    // The handlers of this tab are told apart by `this` and a number: 1 to 5 here, 6 in AfterLoad.
    bus.Register(Events::EventId_Home_Jump, *this, PayloadHandler([this](const std::any&) {
        if (Homes().LoadFinish()) CheckGuideFinger();
    }, this, 1));
    bus.Register(Events::EventId_Language_Update, *this, PayloadHandler([this](const std::any&) { OnLanguageUpdate(); }, this, 2));
    bus.Register(Events::EventId_Game_LevelStartPrevious, *this, PayloadHandler([this](const std::any&) {
        // Leaves through the message instead of calling OutCleanMode, so other listeners learn of
        // it too.
        if (isOnCleanMode_) PubSubManager::instance().Publish(Events::EventId_Out_CleanMode);
    }, this, 3));
    bus.Register(Events::EventId_Game_LevelStart, *this, PayloadHandler([this](const std::any&) {
        Homes().JumpCurrentProssGroup();
        OutCleanMode();
    }, this, 4));
    bus.Register(Events::TabPageHome_HideFinger, *this, PayloadHandler([this](const std::any&) { HideFinger(); }, this, 5));
    FindWidgets();
    HideFinger();
    SetActive(currencyStarBar_, false);
    SetActive(followFx_, false);
    SetActive(buildFx_, false);
    // The button and its background act alike. The first callback pays, the second lights the
    // effect and reports the group, or 0 when there is none, and the third puts the effect out.
    for (AButton* b : {btnBuild_, btnBuildBg_}) {
        if (b == nullptr) continue;
        b->SetContinueClickCallback([this] { OnclickBuildBtn(); },
                                    [this] {
                                        SetActive(effectBuildBtn_, true);
                                        BuildHomeDataProess* first = Homes().GetCurrentProssGroup();
                                        GameTrackEvent::TrackEvent(Track::Build_Button_click,
                                                                   TrackProperties{{Track::build_id, first ? first->Group : 0}});
                                    },
                                    [this] { SetActive(effectBuildBtn_, false); });
    }
    if (btnClose_) btnClose_->SetClickCallback([] { PubSubManager::instance().Publish(Events::EventId_Out_CleanMode); });
    if (btnNext_) btnNext_->SetClickCallback([this] { clickNext(); });
    if (btnLast_) btnLast_->SetClickCallback([this] { clickPre(); });
    if (fullbutton_ != nullptr)
        if (auto* b = fullbutton_->GetComponent<eng::ui::Button>())
            b->OnClick().AddListener({this, &TabPageHome::OnFullButton});
    if (txtComp_) txtComp_->SetText(Txt(8006));
    if (chananjianzao_) chananjianzao_->SetText(Txt(104));
    // Hides the build-mode widgets the template may show. initDone_ is still false, so this call
    // leaves the scene camera's size alone.
    OutCleanMode();
    CheckHomeSystemCanLock();
    waitInit_ = true;
}

// The part of the setup that needs the loaded home; Update runs it once, on the first frame
// LoadFinish holds. From here on OutCleanMode may set the camera size.
void TabPageHome::AfterLoad() {
    initDone_ = true;
    UpdateTitile();
    Homes().SetBuildHomeCmaeraSize(Utils::GetTargetValByRatio(24.0f, 26.5f, false, false));
    PubSubManager::instance().Register(Events::EventId_Game_LevelWinEnd, *this,
                                       PayloadHandler([this](const std::any&) { CheckHomeSystemCanLock(); }, this, 6));
    CheckHomeSystemCanLock();
    if (BuildHomeManager* scene = HomeScene()) {
        // The scene root is kept across scene loads and can outlive this tab, so both hooks hold
        // the tab weakly. The coin hook also looks the scene up afresh and answers the zero vector
        // when either is gone.
        eng::Weak<TabPageHome> self(this);
        // the coins rise from the build button, where its star bar ends
        scene->coinStart = [self]() -> glm::vec3 {
            TabPageHome* tab = self.Get();
            BuildHomeManager* s = HomeScene();
            if (tab == nullptr || s == nullptr) return glm::vec3(0.0f);
            return tab->CoinStart(s->Camera(), s->Anchor(BuildHomeManager::Slot::Current));
        };
        scene->OnCilckNextEvent = [self] {
            if (TabPageHome* tab = self.Get()) {
                tab->UpdateSmallProcess(true);
                tab->UpdateBigProcess(true);
                tab->UpdateTitile();
            }
        };
    }
}

// While the home is missing the flags just stay up, so no request is lost. Each flag falls before
// its work starts, so a request raised during that work survives to the next frame. Init comes
// first because the later steps rely on the hooks and camera size it sets.
void TabPageHome::Update() {
    if (!Homes().LoadFinish()) return;
    if (waitInit_) {
        waitInit_ = false;
        AfterLoad();
    }
    if (waitShow_) {
        waitShow_ = false;
        CheckGuideFinger();
        // Reports 0 for the first show of this tab and 1 for each later one.
        GameTrackEvent::TrackEvent(Track::Main_Screen_show, TrackProperties{{"show_type", tabPageShowNum_ == 0 ? 0 : 1}});
        ++tabPageShowNum_;
        UpdateRedPoint();
    }
    if (waitClean_) {
        waitClean_ = false;
        EnterCleanMode();
    }
}

void TabPageHome::OnTabPageShow() {
    TabPage::OnTabPageShow();
    waitShow_ = true;
}

void TabPageHome::OnTabPageHide() {
    // The arrows may have led to another home, so the current group is asked for again before
    // build mode ends.
    Homes().JumpCurrentProssGroup();
    OutCleanMode();
}

void TabPageHome::OnTabPageHideFinish() {
    GetGameObject()->SetActive(false);
    Homes().CloseHome();
}

// Refused while building is locked or build mode is already on. With the home loaded it enters at
// once; with a load running, the raised waitClean_ lets Update enter later; with no load running,
// only the way back is shown, and waitClean_ stays up in case the home still comes.
void TabPageHome::InCleanMode() {
    if (!BuildUnlocked() || isOnCleanMode_) return;
    // Set before EnterCleanMode, because the bubble and the choice of guide finger both read it.
    isOnCleanMode_ = true;
    tempStartNumber_ = 1;
    waitClean_ = true;
    if (Homes().LoadFinish()) {
        waitClean_ = false;
        EnterCleanMode();
    } else if (!IsHomeSceneLoading()) {
        // the scene gave up: nothing to build, but the way back shows; a scene that still
        // arrives takes build mode over
        SetActive(btnBuild_, false);
        SetActive(title_, false);
        SetActive(manProcess_, false);
        SetActive(currencyStarBar_, true);
        SetActive(btnClose_, true);
    }
}

void TabPageHome::EnterCleanMode() {
    // The stars held now count as a full bar: entering with 50 and paying four taps of 5 leaves
    // 30, a bar of 0.6.
    tempStartNumber_ = Stars();
    BuildHomeDataProess* entry = Homes().CurrentEntry();
    if (entry == nullptr) return;
    // Picks one of two faces: the build button with the title, or the second name with the star
    // currency bar. Having no stars, nothing to upgrade or a finished group gives the second.
    const bool canBuild = Stars() > 0 && Homes().IsCanUpgrade() && !Homes().IsUpgradeMax(entry->Group);
    SetActive(btnBuild_, canBuild);
    SetActive(title_, canBuild);
    SetActive(txtName2_, !canBuild);
    SetActive(currencyStarBar_, !canBuild);
    SetActive(btnClose_, true);
    // Shown for now; UpdateSmallProcess below decides again and hides it if the group is locked or
    // finished.
    SetActive(manProcess_, true);
    CheckHomeBtns();
    CheckGuideFinger();
    UpdateSmallProcess(false);
    UpdateBigProcess(false);
    UpdateTitile();
    UpdateRedPoint();
    // A smaller size than the 24 to 26.5 used outside build mode, which OutCleanMode puts back.
    Homes().SetBuildHomeCmaeraSize(Utils::GetTargetValByRatio(21.0f, 23.85f, false, false));
    // Reports the first entry into the untouched first home. The cache mark is set along with the
    // report and blocks it on later entries.
    if (entry->Group == 1 && entry->BuildId == 0 && !SystemUnlock::IsSystemUnlockCache(SystemUnlockType::Build) &&
        LevelController::instance().LevelId() >= SystemUnlock::GetSystemUnlockLevel(SystemUnlockType::Build)) {
        SystemUnlock::SetSystemUnlockCache(SystemUnlockType::Build);
        GameTrackEvent::TrackEvent(Track::Build, TrackProperties{{Track::build_id, 1}});
    }
}

// Also runs when build mode is off, as from InitEvent. The mode flag falls first so that
// CheckGuideFinger chooses the finger for the closed state.
void TabPageHome::OutCleanMode() {
    isOnCleanMode_ = false;
    // Drops a pending entry; otherwise a home arriving after the player left would open build mode
    // again.
    waitClean_ = false;
    CheckGuideFinger();
    for (eng::GameObject* go : {completeNode_, title_, currencyStarBar_}) SetActive(go, false);
    SetActive(btnNext_, false);
    SetActive(btnLast_, false);
    SetActive(btnClose_, false);
    SetActive(btnBuild_, false);
    SetActive(txtName2_, false);
    SetActive(manProcess_, false);
    UpdateTitile();
    if (initDone_) Homes().SetBuildHomeCmaeraSize(Utils::GetTargetValByRatio(24.0f, 26.5f, false, false));
    if (Homes().IsGetNewTimeLimit()) {
        // Lowered before the jump, so leaving again does not jump a second time for the same
        // time-limit home.
        Homes().SetIsGetNewTimeLimit(false);
        Homes().JumpCurrentProssGroup();
    }
}

// Does nothing without stars or when everything is built, so a hold that runs past the last star
// costs nothing more.
void TabPageHome::OnclickBuildBtn() {
    if (Stars() <= 0 || Homes().IsUpgradeAll()) return;
    BuildHomeDataProess* entry = Homes().CurrentEntry();
    // the group this tap builds: the banner claims its reward even when the scene moves on
    const int group = entry ? entry->Group : 0;
    // The result may come back after the tab is gone, so the callback holds it weakly.
    eng::Weak<TabPageHome> self(this);
    Homes().CostCoin([self, group](bool step, bool home, int) {
        if (TabPageHome* tab = self.Get()) tab->OnBuildResult(step, home, group);
    });
    // Drawn after CostCoin, so the bars show what the payment has already taken.
    UpdateSmallProcess(true);
    UpdateBigProcess(true);
    UpdateRedPoint();
    BtnOnBuildVibrate();
    if (GuideController::instance().IsShowGuide(GuideType::BuildHome)) CheckGuideFinger();
}

void TabPageHome::BtnOnBuildVibrate() {
    const double now = eng::Time::RealTimeSinceStart();
    // Limits buzz and sound to one per 0.25 s, so a hold tapping every 0.05 s triggers them on
    // about every fifth tap. The starting value of -1.0 lets the first tap through.
    if (buildVibrateTimer_ >= 0.0 && now - buildVibrateTimer_ < 0.25) return;
    buildVibrateTimer_ = now;
    NimbetSDK::instance().Vibrate(30);
    PubSubManager::instance().Publish(Events::EventId_PlayAudioLoop, AudioConfig::AudioData{"MainpageGetStar", 2});
}

// A finished step counts for the weekly task; a step that also finishes the home plays the banner
// too. When no stars or no work remain, the message to leave follows after 1 s, or after 2 s if a
// home was completed. With 12 stars the taps pay 5, 5 and 2, and the third one starts that 1 s
// wait.
void TabPageHome::OnBuildResult(bool stepCompleted, bool homeCompleted, int group) {
    eng::Weak<TabPageHome> self(this);
    if (stepCompleted) DataPorts::Get<WeeklyTaskReports>().AddTask(WeeklyTaskType::HomeBuild, 1);
    float wait = 0.0f;
    if (stepCompleted && homeCompleted) {
        Utils::PlayAudio("BuildComplete");
        BuildSucceeAnim(group);
        tw::DelayedCall(1.0f, [self] {
            if (TabPageHome* tab = self.Get()) {
                tab->UpdateSmallProcess(true);
                tab->UpdateBigProcess(true);
                tab->UpdateTitile();
            }
        }, false, this);
        wait = 1.0f;
    }
    // Stars and work both remain, so build mode goes on.
    if (Stars() > 0 && !Homes().IsUpgradeAll()) return;
    tw::DelayedCall(wait + 1.0f, [] { PubSubManager::instance().Publish(Events::EventId_Out_CleanMode); }, false, this);
}

// Plays the banner and claims the reward about 3 s after it starts: 1 s of delay, 1 s while the
// mask widens from 0 to 496, and 1 s with the ribbon effect showing. The screen block published at
// the start is lifted together with the claim.
void TabPageHome::BuildSucceeAnim(int group) {
    SetActive(title_, false);
    PubSubManager::instance().Publish(Events::EventId_ScreenBlock);
    SetActive(completeNode_, true);
    SetActive(maskRect_, true);
    eng::GameObject* ribbon = nullptr;
    if (completeNode_ != nullptr)
        if (eng::Transform* t = completeNode_->GetTransform()->Find("effect_caidai")) ribbon = t->GetGameObject();
    SetActive(ribbon, false);
    eng::Weak<TabPageHome> self(this);
    if (maskRect_ != nullptr) {
        eng::ui::RectTransform* mask = maskRect_;
        // Closes the mask first, as an earlier banner leaves it at its full width of 496.
        mask->SetSizeDelta({0.0f, 206.0f});
        tw::To<glm::vec2>([mask] { return mask->SizeDelta(); }, [mask](glm::vec2 v) { mask->SetSizeDelta(v); },
                          glm::vec2(496.0f, 206.0f), 1.0f, mask)
            .SetDelay(1.0f)
            .OnStart([self] {
                if (TabPageHome* tab = self.Get()) {
                    SetActive(tab->followFx_, true);
                    if (HomeSceneLink* scene = Homes().Scene()) scene->ShowRedPoint(false);
                }
            })
            .OnComplete([self, ribbon, group] {
                TabPageHome* tab = self.Get();
                if (tab == nullptr) return;
                SetActive(ribbon, true);
                SetActive(tab->followFx_, false);
                // Captures the group of the tap rather than asking for the current one, so the
                // reward goes to the completed home even if the scene has moved on.
                tw::DelayedCall(1.0f, [group] {
                    PubSubManager::instance().Publish(Events::EventId_ScreenUnblock);
                    Homes().GetCurReward(group);
                }, false, tab);
                tw::DelayedCall(1.0f, [self] {
                    TabPageHome* t = self.Get();
                    // With everything built the title does not return, since OnBuildResult has
                    // already asked to leave build mode.
                    if (t == nullptr || Homes().IsUpgradeAll()) return;
                    SetActive(t->maskRect_, false);
                    SetActive(t->title_, true);
                }, false, tab);
            });
    }
}

void TabPageHome::OnFullButton() {
    // Only publishes the wish to enter; InCleanMode still makes its own checks when it is called.
    PubSubManager::instance().Publish(Events::EventId_In_CleanMode);
}

// Measured from the bar's present width, so during a tween it gives the value on screen: a width
// of 191.8 out of 383.6 is 0.5.
float TabPageHome::GetBtn_buildProgress() const {
    return progress_ ? progress_->SizeDelta().x / kMaxWidth : 0.0f;
}

void TabPageHome::UpdateSmallProcess(bool anim) {
    BuildHomeDataProess* entry = Homes().CurrentEntry();
    if (entry == nullptr) return;
    const int group = entry->Group;
    // The bubble needs build mode, an unlocked group and a step left to build.
    SetActive(manProcess_, isOnCleanMode_ && Homes().IsUnlockByGroup(group, Homes().CurBuildHomeType()) &&
                               !Homes().IsUpgradeMax(group));
    const int stars = Stars();
    // Entering with no stars would divide by zero, so 1 stands in for the full bar.
    const int full = tempStartNumber_ == 0 ? 1 : tempStartNumber_;
    // Stars gained since entry cannot push the bar past its end: of 40 at the start, 20 gives 0.5
    // and 60 is held at 1.
    const float fill = std::clamp(static_cast<float>(stars) / static_cast<float>(full), 0.0f, 1.0f);
    if (progress_ != nullptr) {
        eng::ui::RectTransform* bar = progress_;
        const glm::vec2 target(fill * kMaxWidth, bar->SizeDelta().y);
        if (anim)
            tw::To<glm::vec2>([bar] { return bar->SizeDelta(); }, [bar](glm::vec2 v) { bar->SetSizeDelta(v); }, target,
                              0.5f, bar)
                .SetEase(tw::Ease::Linear);
        else
            bar->SetSizeDelta(target);
    }
    if (starNumber_) starNumber_->SetText(std::to_string(stars));
    MoveBubbleToPart();
    if (manProcessText_) manProcessText_->SetText(std::to_string(Homes().GetCurrentHomeUpgradNeedCost()));
}

// Goes from the UI to screen pixels and from there into the 3D world through the scene camera.
// Without that camera or the button's rect it answers the zero vector.
glm::vec3 TabPageHome::CoinStart(const eng::Camera* sceneCamera, const eng::Transform* home) const {
    if (sceneCamera == nullptr || btnBuild_ == nullptr) return glm::vec3(0.0f);
    const auto* rect = eng::ui::AsRect(btnBuild_->GetTransform());
    if (rect == nullptr) return glm::vec3(0.0f);
    const eng::ui::UiCamera* uiCamera = UiCameraOf(GetGameObject());
    const auto corners = rect->WorldCorners();
    const glm::vec2 left = eng::ui::WorldToScreenPoint(uiCamera, corners[0]);
    const glm::vec2 right = eng::ui::WorldToScreenPoint(uiCamera, corners[3]);
    glm::vec2 screen = eng::ui::WorldToScreenPoint(uiCamera, rect->Position());
    // Corners 0 and 3 are the left and right ends of the lower edge. The bar's share, less one
    // half, shifts the start from the button's position: 10 of 40 stars gives 0.25 - 0.5, a
    // quarter of the width to the left.
    screen.x += (GetBtn_buildProgress() - 0.5f) * (right.x - left.x);
    // as far in front of the camera as the home it flies to
    const float depth = home != nullptr ? sceneCamera->WorldToScreenPoint(home->Position()).z : 10.0f;
    return sceneCamera->ScreenToWorldPoint(glm::vec3(screen, depth));
}

// Projects the part through the scene camera to the screen, then into the rectangle of the
// bubble's parent, because the anchored position is measured there. The bubble glides to a spot 50
// left of and 150 above the part.
void TabPageHome::MoveBubbleToPart() {
    if (manProcess_ == nullptr) return;
    HomeSceneLink* scene = Homes().Scene();
    eng::Transform* part = Homes().GetOnUpgradeBildHomeArea();
    eng::Camera* camera = scene != nullptr ? scene->SceneCamera() : nullptr;
    auto* parent = eng::ui::AsRect(manProcess_->GetParent());
    if (part == nullptr || camera == nullptr || parent == nullptr) return;  // it keeps its place
    const glm::vec3 screen = camera->WorldToScreenPoint(part->Position());
    glm::vec2 local;
    if (!eng::ui::ScreenPointToLocalPointInRectangle(*parent, glm::vec2(screen), UiCameraOf(GetGameObject()), local))
        return;
    eng::ui::tweens::AnchorPos(manProcess_, local + glm::vec2(-50.0f, 150.0f), 0.3f);
}

void TabPageHome::UpdateBigProcess(bool anim) {
    if (tatalProgress_ == nullptr) return;
    eng::ui::Image* image = tatalProgress_;
    const float target = Homes().GetCurrentHomeProgress();
    tw::To<float>([image] { return image->FillAmount(); }, [image](float v) { image->SetFillAmount(v); }, target,
                  anim ? 0.5f : 0.0f, image);
    // Sets the amount directly as well, so it is right as soon as this call returns.
    if (!anim) image->SetFillAmount(target);
}

void TabPageHome::UpdateTitile() {
    const GameConfig::Game_BuildCfg* row = Homes().GetCurrentHomeCfg();
    if (row == nullptr) return;
    int id = 0;
    // The row's name holds a language id as text. One that does not start with a number, or is too
    // large, makes stoi throw, and the titles keep their old text.
    try {
        id = std::stoi(row->Name);
    } catch (...) {
        return;
    }
    const std::string name = Txt(id);
    if (txtName_) txtName_->SetText(name);
    if (txtName2_) txtName2_->SetText(name);
}

// Browsing is open only when it does not draw the player away from building: everything is built,
// a new time-limit home has nothing left to upgrade, or no stars remain. With 5 stars and an
// unfinished normal home both arrows stay hidden.
void TabPageHome::CheckHomeBtns() {
    const bool allowed = Homes().IsUpgradeAll() ||
                         (Homes().CurBuildHomeType() == GameConfig::BuildType::TimeLimit && !Homes().IsCanUpgrade() &&
                          Homes().IsGetNewTimeLimit()) ||
                         Stars() < 1;
    SetActive(btnLast_, Homes().CheckLast() && allowed);
    SetActive(btnNext_, Homes().CheckNext() && allowed);
}

void TabPageHome::Arrow(bool next) {
    // Asks again whether a neighbour exists, since the arrow on screen may be out of date.
    if (next ? !Homes().CheckNext() : !Homes().CheckLast()) return;
    AButton* pressed = next ? btnNext_ : btnLast_;
    if (pressed != nullptr && !pressed->IsInteractable()) return;
    if (next)
        Homes().OnclickNext();
    else
        Homes().OnclickLast();
    // Must follow the switch, so that the arrows fit the home just chosen.
    CheckHomeBtns();
    // a second press before the neighbour has arrived would switch twice
    if (pressed) pressed->SetInteractable(false);
    eng::Weak<TabPageHome> self(this);
    tw::DelayedCall(0.5f, [self] {
        TabPageHome* tab = self.Get();
        if (tab == nullptr) return;
        for (AButton* b : {tab->btnNext_, tab->btnLast_})
            if (b) b->SetInteractable(true);
        // Bars, bubble and title wait out the same half second, giving the new home time to take
        // its place.
        tab->UpdateSmallProcess(true);
        tab->UpdateBigProcess(true);
        tab->UpdateTitile();
    }, false, this);
}

void TabPageHome::clickNext() {
    Arrow(true);
}

void TabPageHome::clickPre() {
    Arrow(false);
}

// Shows at most one finger: on the full-screen button outside build mode, on the build button
// inside it. Both stay hidden unless the guide is due, building is unlocked, the home is
// unfinished and the stars cover its whole remaining cost.
void TabPageHome::CheckGuideFinger() {
    BuildHomeDataProess* entry = Homes().CurrentEntry();
    const bool may = entry != nullptr && GuideController::instance().IsShowGuide(GuideType::BuildHome) &&
                     Stars() >= Homes().GetCurrentHomeTotalUpgradNeedCost() && !Homes().IsUpgradeMax(entry->Group) &&
                     BuildUnlocked();
    if (!may) {
        HideFinger();
        return;
    }
    SetActive(guideFinger1_, !isOnCleanMode_);
    SetActive(guideFinger2_, isOnCleanMode_);
}

void TabPageHome::HideFinger() {
    SetActive(guideFinger1_, false);
    SetActive(guideFinger2_, false);
}

void TabPageHome::UpdateRedPoint() {
    Homes().ShowOrHideRedPoint();
}

// Shows the lock while building is locked and writes the needed level over the first {0} in its
// text; a translation without that mark is shown unchanged.
void TabPageHome::CheckHomeSystemCanLock() {
    SetActive(lock_, !BuildUnlocked());
    if (lock_ == nullptr) return;
    if (eng::Transform* t = lock_->GetTransform()->Find("text"))
        if (auto* label = t->GetGameObject()->GetComponent<eng::ui::Text>()) {
            std::string line = Txt(5001);
            if (auto at = line.find("{0}"); at != std::string::npos)
                line.replace(at, 3, std::to_string(SystemUnlock::GetSystemUnlockLevel(SystemUnlockType::Build)));
            label->SetText(line);
        }
}

void TabPageHome::OnLanguageUpdate() {
    UpdateTitile();
    if (chananjianzao_) chananjianzao_->SetText(Txt(104));
    if (txtComp_) txtComp_->SetText(Txt(8006));
    // The lock's line is translated text with a level filled in, so it has to be built anew.
    CheckHomeSystemCanLock();
}

void TabPageHome::OnDestroy() {
    // A newer tab may have taken the slot already, and clearing it then would lose that one.
    if (g_current.Get() == this) g_current = nullptr;
    TabPage::OnDestroy();
}

}  // namespace Orvane
