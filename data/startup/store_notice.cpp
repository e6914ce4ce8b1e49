/*
 * Polls StoreRetry::Waiting() and pushes a confirm page when it is true, then closes that page
 * when it turns false. The payload kept in the shared state ties the steps together: OurPage
 * compares it with the payload of the page on screen, so a confirm page opened by other code is
 * neither closed here nor reported by Showing. OnClosed drops the payload when the page closes.
 */
#include "data/startup/store_notice.h"

#include <memory>

#include "data/startup/startup_registration.h"
#include "data/startup/store_retry.h"
#include "engine/core/lazy.h"
#include "engine/core/log.h"
#include "framework/lang/language_manager.h"
#include "framework/ui/ui_config.h"
#include "framework/ui/ui_manager.h"
#include "framework/widgets/ui_tips_page.h"

namespace Orvane::StoreNotice {
namespace {

struct State {
    bool told = false;
    // the payload pushed, to know the notice up is this one and not another feature's
    std::shared_ptr<UITipsConfirmPageVo> notice;
};

eng::Lazy<State> g_state;

int PageId() {
    return UIConfig::GetId(UIConfig::UITipsConfirmPage);
}

UITipsConfirmPage* OurPage() {
    const std::shared_ptr<UITipsConfirmPageVo>& notice = g_state.Get().notice;
    UIManager& ui = UIManager::instance();
    if (!notice || !ui.IsShowView(PageId())) return nullptr;
    auto* page = dynamic_cast<UITipsConfirmPage*>(ui.GetUI(PageId()));
    return page != nullptr && page->Payload() == notice.get() ? page : nullptr;
}

}  // namespace

void Update() {
    State& state = g_state.Get();
    if (StoreRetry::Waiting()) {
        // over the first page: the start-up page and its loading bar would hide it
        if (state.told || !FirstPageShown() || !UIManager::instance().IsInited()) return;
        // Not cleared again here, so a second spell of waiting in the same run stays silent.
        state.told = true;
        state.notice = std::make_shared<UITipsConfirmPageVo>();
        state.notice->title = LanguageManager::GetLanguageTxt(kTitleText);
        state.notice->desc = LanguageManager::GetLanguageTxt(kBodyText);
        state.notice->OnClosed = [] { g_state.Get().notice.reset(); };
        eng::log::Warning("storage: the player is told progress cannot be saved");
        UIManager::instance().PushView(PageId(), state.notice);
        return;
    }
    if (!state.notice) return;
    // If closing runs OnClosed the payload is already gone, and the reset below then does nothing.
    if (OurPage() != nullptr) UIManager::instance().CloseView(PageId(), true, PopupType::None);
    state.notice.reset();
}

bool Showing() {
    return OurPage() != nullptr;
}

}  // namespace Orvane::StoreNotice
