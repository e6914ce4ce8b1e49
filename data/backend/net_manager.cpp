#include "data/backend/net_manager.h"

#include <algorithm>

#include <fmt/format.h>

#include "data/config/backend_settings.h"
#include "data/config/global_config.h"
#include "engine/core/guard.h"
#include "engine/core/log.h"
#include "engine/net/http.h"

namespace Orvane {
namespace {

void Answer(const char* what, const NetManager::TextCallback& callback, const std::string& text) {
    if (callback) eng::Guarded(what, [&] { callback(text); });
}

}  // namespace

void NetManager::RequestServerTime(TextCallback succ, TextCallback fail) {
    WebRequestPost(BackendSettings::GameBackendUrl() + "/common/common/time", {}, std::move(succ),
                   std::move(fail));
}

void NetManager::RequestShareInfo(const std::string& open_id, TextCallback succ) {
    WebRequestPost(BackendSettings::GameBackendUrl() + "/common/share/info",
                   {{"app_name", GlobalConfig::AppID()}, {"open_id", open_id}, {"share_id", open_id}},
                   std::move(succ), nullptr);
}

void NetManager::RequestShareHit(const std::string& open_id, const std::string& share_id,
                                 const std::string& hit_open_id, TextCallback succ) {
    WebRequestPost(BackendSettings::GameBackendUrl() + "/common/share/hit",
                   {{"app_name", GlobalConfig::AppID()},
                    {"open_id", open_id},
                    {"share_id", share_id},
                    {"hit_open_id", hit_open_id},
                    {"expire_time", "2592000"}},
                   std::move(succ), nullptr);
}

void NetManager::RequestIpGeographic(TextCallback succ) {
    WebRequestPost(BackendSettings::DataBackendUrl() + "/common/is/ip-geographic-info",
                   {{"app_name", GlobalConfig::AppID()},
                    {"channel", "GooglePlay"},
                    {"version", GlobalConfig::AppVersion()}},
                   std::move(succ), nullptr);
}

void NetManager::Free(const std::string& url) {
    const auto it = std::find(requestList_.begin(), requestList_.end(), url);
    if (it != requestList_.end()) requestList_.erase(it);
}

void NetManager::WebRequestPost(const std::string& url, const Form& fromDic, TextCallback succ,
                                TextCallback fail) {
    if (url.rfind("http://", 0) != 0 && url.rfind("https://", 0) != 0) {
        eng::log::Error(fmt::format("NetManager: no backend set for {0}", url));
        Answer("backend failure callback", fail, "no backend set");
        return;
    }
    if (std::find(requestList_.begin(), requestList_.end(), url) != requestList_.end()) {
        eng::log::Warning(fmt::format("NetManager: {0} is already in flight, request dropped", url));
        return;
    }
    requestList_.push_back(url);
    eng::net::Fields fields(fromDic.begin(), fromDic.end());
    auto request = eng::net::PostForm(url, fields, BackendSettings::TimeoutSeconds());
    eng::net::Send(std::move(request),
                   [url, succ = std::move(succ), fail = std::move(fail)](const eng::net::Response& r) {
                       // the address is free again whatever the callbacks do
                       if (HasInstance()) instance().Free(url);
                       if (r.result == eng::net::Result::ConnectionError) {
                           eng::log::Error(fmt::format("NetManager: {0}: {1}", url, r.error));
                           Answer("backend failure callback", fail, r.error);
                           return;
                       }
                       // an error status or an unprocessable body still goes to the success
                       // callback with the body: its callers read and refuse what they cannot use
                       if (r.result == eng::net::Result::DataProcessingError)
                           eng::log::Warning(fmt::format("NetManager: {0}: {1}", url, r.error));
                       else if (r.status < 200 || r.status > 299)
                           eng::log::Warning(fmt::format("NetManager: {0}: HTTP {1}", url, r.status));
                       Answer("backend reply callback", succ, r.body);
                   });
}

}  // namespace Orvane
