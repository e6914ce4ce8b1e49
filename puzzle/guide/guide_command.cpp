/*
 * Carries out the part of a tutorial step that is common to the different steps. Exec records the
 * step as the one waiting and pushes the overlay page; when the page shows, its callback takes
 * that record and ExecFinish enters the step. Destroy undoes this, even while the overlay still
 * loads. Subscriptions are made under the step's own id, so a single call removes them. The
 * remaining functions help concrete steps with the bottom hint, the rotation lock and finding
 * objects in the level.
 */
#include "puzzle/guide/guide_command.h"

#include <sstream>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "data/config/global_config.h"
#include "engine/core/object.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "framework/bus/game_global_event_config.h"
#include "framework/bus/pub_sub_manager.h"
#include "framework/core/quenra_logger.h"
#include "framework/lang/language_manager.h"
#include "framework/ui/ui_config.h"
#include "framework/ui/ui_manager.h"
#include "puzzle/guide/ui_guide_page.h"
#include "puzzle/level/level_controller.h"
#include "puzzle/level/level_manager.h"
#include "puzzle/pages/ui_game_page.h"

namespace Orvane {
namespace {

using Ev = GameGlobalEventConfig;
using Quenra::Utils::QuenraLogger;

constexpr std::string_view kRootSegment = "Root";
constexpr std::string_view kCloneSuffix = "(Clone)";

// Looks at direct children only and returns the first match, or null.
eng::Transform* ChildNamed(eng::Transform* parent, std::string_view name) {
    for (int i = 0; i < parent->ChildCount(); ++i) {
        eng::Transform* child = parent->GetChild(i);
        if (child->GetGameObject()->Name() == name) return child;
    }
    return nullptr;
}

// The step the overlay is set up for when it shows. The overlay keeps the payload of the
// opening it is still loading for, which may belong to a step already over.
GuideCommand*& AwaitingOverlay() {
    // One pointer for all steps, so only the latest step to call Exec can be waiting.
    static GuideCommand* step = nullptr;
    return step;
}

}  // namespace

UIGuidePage* GuideCommand::Page() const { return page.Get(); }

GuideCommand::~GuideCommand() {
    // The comparison keeps a dying step from cancelling the wait of another one.
    if (AwaitingOverlay() == this) AwaitingOverlay() = nullptr;
    if (PubSubManager::HasInstance()) PubSubManager::instance().unRegister(OwnerId());
}

void GuideCommand::Exec() {
    // The same object can be run again; a flag left from an earlier run would end it at the first
    // tick.
    isFinish_ = false;
    UIGuidePageVo vo;
    // Recorded before the push, so that it is in place even if the page shows during the call.
    AwaitingOverlay() = this;
    vo.openCallBack = [] {
        // The callback holds no step of its own but takes whichever is waiting now. If step A is
        // destroyed while loading and B starts, A's old callback enters B. The exchange clears the
        // record, so a second callback finds null and does nothing.
        if (GuideCommand* step = std::exchange(AwaitingOverlay(), nullptr)) step->ExecFinish();
    };
    UIManager::instance().PushView(UIConfig::GetId(UIConfig::UIGuidePage), vo);
}

void GuideCommand::ExecFinish() {
    // Empty when the overlay is not there or has another type; Init and OnEnter run all the same.
    page = dynamic_cast<UIGuidePage*>(UIManager::instance().GetUI(UIConfig::GetId(UIConfig::UIGuidePage)));
    Init();
    OnEnter();
    QuenraLogger::Log(TAG, fmt::format("引导执行...{0}", ToString(GetGuideType())));
}

void GuideCommand::Destroy() {
    if (AwaitingOverlay() == this) AwaitingOverlay() = nullptr;
    // Unsubscribed before OnExit, so events published while leaving no longer reach the step's
    // handlers.
    PubSubManager::instance().unRegister(OwnerId());
    OnExit();
    const int id = UIConfig::GetId(UIConfig::UIGuidePage);
    // also while its template still loads: the overlay must not arrive for a step that is over
    if (page || UIManager::instance().IsLoading(id)) UIManager::instance().CloseView(id, false, PopupType::None);
    page = nullptr;
}

void GuideCommand::Subscribe(std::string_view msgId, PlainHandler handler) {
    PubSubManager::instance().Register(msgId, OwnerId(), std::move(handler));
}

void GuideCommand::Subscribe(std::string_view msgId, PayloadHandler handler) {
    PubSubManager::instance().Register(msgId, OwnerId(), std::move(handler));
}

// The payload is a list of two, the on flag and then the text. BottomHintOff sends the same shape
// with an empty text.
void GuideCommand::BottomHintOn(int id) {
    PubSubManager::instance().Publish(Ev::EventId_Game_SetBottomText,
                                      std::vector<std::any>{true, LanguageManager::GetLanguageTxt(id)});
}

void GuideCommand::BottomHintOff() {
    PubSubManager::instance().Publish(Ev::EventId_Game_SetBottomText, std::vector<std::any>{false, std::string()});
}

void GuideCommand::RotationLock(bool locked) { GlobalConfig::IsRotate() = !locked; }

// Null outside a level, so callers must check.
LevelManager* GuideCommand::LevelDriver() {
    return LevelController::HasInstance() ? LevelController::instance().GetLevelManager() : nullptr;
}

UIGamePage* GuideCommand::GamePage() {
    return dynamic_cast<UIGamePage*>(UIManager::instance().GetUI(UIConfig::GetId(UIConfig::UIGamePage)));
}

// Walks down one level per segment. For "Root/Board(Clone)/Cell" it skips "Root", looks for
// "Board(Clone)", falls back to "Board", then looks for "Cell" below that. One segment without a
// match makes the whole result null, never a partial path.
eng::Transform* GuideCommand::FindLevelTarget(const std::string& path) {
    LevelManager* driver = LevelDriver();
    if (driver == nullptr || path.empty()) return nullptr;
    eng::Transform* at = driver->GetGameObject()->GetTransform();
    std::stringstream parts(path);
    std::string segment;
    bool first = true;
    while (std::getline(parts, segment, '/')) {
        // the backend's paths start at the driver's root and name copies of templates
        // with a suffix that our copies do not carry
        if (first && segment == kRootSegment) {
            // Only a leading "Root" is skipped; further down it is an ordinary child name.
            first = false;
            continue;
        }
        first = false;
        eng::Transform* next = ChildNamed(at, segment);
        // The exact name was tried first, so a child that does carry the suffix wins. A segment
        // that is nothing but the suffix is left alone, as cutting it would search for an empty
        // name.
        if (next == nullptr && segment.size() > kCloneSuffix.size() && segment.ends_with(kCloneSuffix))
            next = ChildNamed(at, std::string_view(segment).substr(0, segment.size() - kCloneSuffix.size()));
        if (next == nullptr) return nullptr;
        at = next;
    }
    return at;
}

void GuideCommand::MissingTarget(std::string_view what) {
    QuenraLogger::LogWarning(TAG, fmt::format("引导目标不存在，跳过{0}引导：{1}", ToString(GetGuideType()), what));
    // Ends the step instead of leaving the player stuck: the controller's next Update destroys it
    // and announces it as complete.
    Finish();
}

}  // namespace Orvane
