#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/json/json.h"
#include "framework/core/singleton.h"

namespace Orvane {

// Reply record of the IP-geography lookup; nothing in the game reads it yet.
struct IpGeographicInfo {
    std::string ip_address;
    std::string global;
    std::string nation;
    std::string nation_name_en;
    std::string nation_name_en_abbr;
    std::string province;
    std::string city;
    std::string district;
};
ENG_JSON_FIELDS(IpGeographicInfo, ip_address, global, nation, nation_name_en, nation_name_en_abbr, province,
                city, district)

// Form POSTs to the game's backends, one at a time per address. Every request ends within
// the backend time-out; a reply with a status outside 2xx, a broken connection and a missing
// backend all go to the failure callback; the reply body of a 2xx answer goes to the success
// callback.
class NetManager : public Singleton<NetManager> {
public:
    using TextCallback = std::function<void(const std::string&)>;
    using Form = std::vector<std::pair<std::string, std::string>>;

    static NetManager& Instance() { return instance(); }

    void RequestServerTime(TextCallback succ, TextCallback fail);
    void RequestShareInfo(const std::string& open_id, TextCallback succ);
    void RequestShareHit(const std::string& open_id, const std::string& share_id,
                         const std::string& hit_open_id, TextCallback succ);
    void RequestIpGeographic(TextCallback succ);

    // A second request to an address already in flight is dropped (logged) without an answer.
    void WebRequestPost(const std::string& url, const Form& fromDic, TextCallback succ, TextCallback fail);

    // The reply's member "data" as T; nothing when it does not read.
    template <typename T>
    static std::optional<T> JsonToObject(std::string_view json) {
        eng::json::Json parsed;
        if (!eng::json::Parse(json, parsed) || !parsed.is_object() || !parsed.contains("data"))
            return std::nullopt;
        T out;
        if (!eng::json::FromJson(parsed["data"], out)) return std::nullopt;
        return out;
    }

    void RegsiterPubSub() {}
    const std::vector<std::string>& requestList() const { return requestList_; }

private:
    void Free(const std::string& url);

    std::vector<std::string> requestList_;
};

}  // namespace Orvane
