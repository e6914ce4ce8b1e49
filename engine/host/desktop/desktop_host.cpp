#include "engine/host/desktop/desktop_host.h"

#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <deque>
#include <fstream>
#include <functional>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <vector>

#include "engine/assets/assets.h"
#include "engine/core/log.h"
#include "engine/core/number.h"
#include "engine/json/json.h"
#include "engine/loop/time.h"
#include "engine/storage/store.h"
#include "engine/system/clock.h"

namespace eng::host {
namespace {

using json::Json;

constexpr std::string_view kUnackedKey = "unacknowledged_orders";
constexpr std::string_view kSubscriptionsKey = "subscriptions";
constexpr std::string_view kKeptKey = "kept_purchases";
constexpr std::string_view kHistoryKey = "order_history";  // every order charged

struct Product {
    std::string id;
    std::string formattedPrice;
    std::int64_t priceAmountMicros = 0;
    bool subscription = false;
    bool kept = false;  // bought once and owned for good: listed with the owned purchases
};

std::string Env(const char* name) {
    const char* v = std::getenv(name);
    return v != nullptr ? v : "";
}

// The Java parameter list the arguments fit: I int, Z boolean, S String.
std::string Signature(const Args& args) {
    std::string sig;
    for (const auto& a : args) sig += std::holds_alternative<int>(a) ? 'I' : std::holds_alternative<bool>(a) ? 'Z' : 'S';
    return sig;
}

const std::string& Text(const Args& args, std::size_t i) { return std::get<std::string>(args[i]); }

class DesktopHost final : public Host {
public:
    explicit DesktopHost(DesktopHostOptions options) : options_(std::move(options)) {
        LoadCatalogue();
        OpenStore();
        Define();
    }

    bool IsAvailable() const override { return true; }
    std::string CallStatic(std::string_view method, const Args& args) override { return Dispatch(true, method, args); }
    std::string Call(std::string_view method, const Args& args) override { return Dispatch(false, method, args); }

    void Tick() override {
        const double now = Time::UnscaledTimeSinceStart();
        while (!answers_.empty() && answers_.front().due <= now) {
            auto a = std::move(answers_.front());
            answers_.pop_front();
            Tell("answer");
            SendToObject(options_.callbackObject, a.method, a.arg);
        }
        while (!acks_.empty() && acks_.front().first <= now) {
            const std::string token = std::move(acks_.front().second);
            acks_.pop_front();
            CloseOrder(token);
        }
    }

private:
    using Handler = std::function<std::string(const Args&)>;
    struct Method {
        bool isStatic;
        std::string params;
        Handler handler;
    };
    struct Answer {
        double due;
        std::string method;
        std::string arg;
    };

    void Tell(std::string_view event) const {
        if (options_.onStoreEvent) options_.onStoreEvent(event);
    }

    // Answers leave in the order they fall due; equal times keep the order they were made in.
    void AnswerAfter(double seconds, std::string method, std::string arg = {}) {
        const double due = Time::UnscaledTimeSinceStart() + seconds;
        auto pos = answers_.end();
        while (pos != answers_.begin() && std::prev(pos)->due > due) --pos;
        answers_.insert(pos, Answer{due, std::move(method), std::move(arg)});
    }

    void On(std::string name, bool isStatic, std::string params, Handler handler) {
        methods_.emplace(std::move(name), Method{isStatic, std::move(params), std::move(handler)});
    }

    // Calls that only tell the SDK something: one log line each.
    void Note(std::string name, bool isStatic, std::string params) {
        On(name, isStatic, std::move(params), [name](const Args& args) {
            log::Info("desktop sdk: " + Describe(name, args));
            return std::string();
        });
    }

    std::string Dispatch(bool isStatic, std::string_view method, const Args& args) {
        const std::string sig = Signature(args);
        auto [begin, end] = methods_.equal_range(std::string(method));
        for (auto it = begin; it != end; ++it) {
            if (it->second.isStatic == isStatic && it->second.params == sig) return it->second.handler(args);
        }
        // as on the phone, where JNI finds no such method
        log::Warning(std::string("desktop sdk: no ") + (isStatic ? "static " : "") + "method " +
                     DescribeShape(method, args));
        return {};
    }

    void Define() {
        On("showReward", true, "", [this](const Args&) { return ShowReward(); });
        On("showInterstitial", true, "", [this](const Args&) { return ShowInterstitial(); });
        On("showBanner", true, "", [this](const Args&) {
            log::Info("desktop sdk: showBanner()");
            if (options_.ads == DesktopHostOptions::Ads::Fail) {
                AnswerAfter(0, "onBannerShowFail", "no banner to show (desktop setting)");
            } else {
                bannerShown_ = true;
                AnswerAfter(0, "onBannerShow");
            }
            return std::string();
        });
        On("hideBanner", true, "", [this](const Args&) {
            log::Info("desktop sdk: hideBanner()");
            if (bannerShown_) AnswerAfter(0, "onBannerRemoved");
            bannerShown_ = false;
            return std::string();
        });
        On("purchase", true, "S", [this](const Args& a) { return Buy(Text(a, 0), false); });
        On("subscribe", true, "S", [this](const Args& a) { return Buy(Text(a, 0), true); });
        On("getProductList", true, "", [this](const Args&) { return ProductList(); });
        On("getPurchaseInfoList", true, "", [this](const Args&) { return PurchaseInfoList(); });
        On("isSubscribeValid", true, "S", [this](const Args& a) { return OwnsSubscription(Text(a, 0)) ? "1" : "0"; });
        On("RequestUnAckOrderList", true, "", [this](const Args&) { return UnackedList(); });
        On("ackPurchase", true, "S", [this](const Args& a) { return Acknowledge(Text(a, 0)); });
        On("shareMessage", true, "", [this](const Args&) {
            log::Info("desktop sdk: shareMessage()");
            AnswerAfter(options_.storeSeconds, "onShareCallBack", R"({"isSuccess":true,"errorMsg":""})");
            return std::string();
        });
        Note("requestReview", false, "");
        Note("vibrate", true, "I");
        Note("vibrate", true, "III");
        Note("vibrateCancel", true, "");
        Note("trackEvent1", true, "S");
        Note("trackEvent2", true, "SS");
        Note("setSuperProperties", true, "S");
        Note("userEventAdd", true, "S");
        Note("userEventUnset", true, "S");
        Note("userEventSetOnce", true, "S");
        Note("userEventSet", true, "S");
        Note("trackAdjustEvent", true, "S");
        Note("trackAdjustEvent", true, "SSS");
        Note("setSplashAdDisable", false, "Z");
        Note("SetLevelWin", true, "I");
        Note("setLevelStart", false, "I");
        Note("setLevelLose", false, "II");
    }

    std::string ShowReward() {
        log::Info("desktop sdk: showReward()");
        switch (options_.ads) {
            case DesktopHostOptions::Ads::Fail:
                AnswerAfter(options_.storeSeconds, "onRewardVideoShowFail", "no ad to show (desktop setting)");
                break;
            case DesktopHostOptions::Ads::CloseEarly:
                AnswerAfter(0, "onRewardVideoShow");
                AnswerAfter(options_.adSeconds / 2, "onRewardVideoClose");
                break;
            case DesktopHostOptions::Ads::Succeed:
                AnswerAfter(0, "onRewardVideoShow");
                AnswerAfter(options_.adSeconds, "onRewardVideoFinish");
                AnswerAfter(options_.adSeconds, "onRewardVideoClose");
                break;
        }
        return {};
    }

    std::string ShowInterstitial() {
        log::Info("desktop sdk: showInterstitial()");
        if (options_.ads == DesktopHostOptions::Ads::Fail) {
            AnswerAfter(options_.storeSeconds, "onInterstitialShowFail", "no ad to show (desktop setting)");
        } else {
            AnswerAfter(0, "onInterstitialShow");
            AnswerAfter(options_.adSeconds, "onInterstitialClose");
        }
        return {};
    }

    // --- store ---

    std::string Buy(const std::string& productId, bool subscription) {
        log::Info(std::string("desktop sdk: ") + (subscription ? "subscribe" : "purchase") + "(\"" + productId + "\")");
        auto it = products_.find(productId);
        if (it == products_.end()) {
            AnswerAfter(options_.storeSeconds, "onPurchaseFail", "unknown product " + productId);
            return {};
        }
        using P = DesktopHostOptions::Purchases;
        if (options_.purchases == P::Fail) {
            AnswerAfter(options_.storeSeconds, "onPurchaseFail", "purchase declined (desktop setting)");
            return {};
        }
        if (options_.purchases == P::Cancel) {
            AnswerAfter(options_.storeSeconds, "onPurchaseFail", "purchase canceled by the player (desktop setting)");
            return {};
        }
        Tell("sheet");
        Json record = NewPurchase(productId);
        // the charge, its open order and what it owns are kept together
        std::vector<std::pair<std::string_view, Json>> changes;
        for (const auto key : {kUnackedKey, kHistoryKey}) {
            changes.emplace_back(key, Load(key));
            changes.back().second.push_back(record);
        }
        if (subscription || it->second.subscription || it->second.kept) {
            const std::string_view key = it->second.kept ? kKeptKey : kSubscriptionsKey;
            changes.emplace_back(key, Load(key));
            changes.back().second.push_back(record);
        }
        Keep(changes);
        log::Info("desktop sdk: order " + record["orderId"].get<std::string>() + " for " + productId);
        if (options_.purchases == P::Kill) {
            // the store has charged; the game never hears of it in this run
            log::Warning("desktop sdk: the game dies with the purchase sheet open (desktop setting)");
            raise(SIGKILL);
        }
        AnswerAfter(options_.storeSeconds, "onPurchaseSuccess", json::Dump(record, -1));
        return {};
    }

    Json NewPurchase(const std::string& productId) {
        std::uniform_int_distribution<int> digit(0, 9);
        std::uniform_int_distribution<int> hex(0, 15);
        auto digits = [&](int n) {
            std::string s;
            for (int i = 0; i < n; ++i) s += static_cast<char>('0' + digit(random_));
            return s;
        };
        std::string token;
        for (int i = 0; i < 48; ++i) token += "0123456789abcdef"[hex(random_)];
        Json r = Json::object();
        r["orderId"] = "GPA." + digits(4) + "-" + digits(4) + "-" + digits(4) + "-" + digits(5);
        r["productId"] = productId;
        const std::int64_t ms = clock::UtcMilliseconds();
        r["purchaseTime"] = options_.timesInSeconds ? ms / 1000 : ms;
        r["purchaseState"] = 0;
        r["purchaseToken"] = token;
        if (options_.quantity) r["quantity"] = *options_.quantity;
        r["acknowledged"] = false;
        return r;
    }

    std::string ProductList() const {
        Json list = Json::array();
        for (const auto& id : productOrder_) {
            const Product& p = products_.at(id);
            list.push_back({{"product", p.id}, {"formattedPrice", p.formattedPrice}, {"priceAmountMicros", p.priceAmountMicros}});
        }
        return json::Dump(list, -1);
    }

    // Owned purchases: subscriptions and kept products bought here, and the subscriptions
    // the catalogue says are owned.
    std::string PurchaseInfoList() {
        Json list = Json::array();
        std::set<std::string> listed;
        for (const auto key : {kSubscriptionsKey, kKeptKey}) {
            for (const auto& r : Load(key)) {
                if (!r.is_object() || !r.contains("productId")) continue;
                listed.insert(r["productId"].get<std::string>());
                list.push_back({{"originalJson", json::Dump(r, -1)}});
            }
        }
        for (const auto& id : ownedSubscriptions_) {
            if (listed.count(id) != 0) continue;
            Json r = {{"orderId", "GPA.0000-0000-0000-00000"}, {"productId", id}, {"purchaseTime", 0},
                      {"purchaseState", 0}, {"purchaseToken", "owned-" + id}, {"quantity", 1}, {"acknowledged", true}};
            list.push_back({{"originalJson", json::Dump(r, -1)}});
        }
        return json::Dump(list, -1);
    }

    bool OwnsSubscription(const std::string& id) {
        if (ownedSubscriptions_.count(id) != 0) return true;
        for (const auto& r : Load(kSubscriptionsKey)) {
            if (r.is_object() && r.value("productId", "") == id) return true;
        }
        return false;
    }

    std::string UnackedList() {
        log::Info("desktop sdk: RequestUnAckOrderList()");
        Json list = Json::array();
        for (const auto& r : Load(kUnackedKey)) {
            if (!r.is_object()) continue;
            list.push_back({{"purchase_token", r.value("purchaseToken", "")},
                            {"w_product_name", r.value("productId", "")},
                            {"quantity", r.value("quantity", 1)}});
        }
        AnswerAfter(options_.storeSeconds, "onUnAckPurchaseListFetched", json::Dump(Json{{"list", list}}, -1));
        return {};
    }

    std::string Acknowledge(const std::string& token) {
        Tell("ack");
        if (options_.ackSeconds > 0) {
            acks_.emplace_back(Time::UnscaledTimeSinceStart() + options_.ackSeconds, token);
            return {};
        }
        CloseOrder(token);
        return {};
    }

    void CloseOrder(const std::string& token) {
        Json orders = Load(kUnackedKey);
        Json kept = Json::array();
        std::string order;
        for (auto& r : orders) {
            if (r.is_object() && r.value("purchaseToken", "") == token) {
                order = r.value("orderId", "");
            } else {
                kept.push_back(r);
            }
        }
        if (order.empty()) {
            log::Warning("desktop sdk: ackPurchase for no open order");
            return;
        }
        Keep(kUnackedKey, kept);
        log::Info("desktop sdk: acknowledged order " + order);
    }

    // --- what lasts across runs ---

    void OpenStore() {
        if (!options_.storePath.empty()) {
            // a first run comes before the data folder exists
            std::error_code ec;
            if (options_.storePath.has_parent_path())
                std::filesystem::create_directories(options_.storePath.parent_path(), ec);
            storage::Status status;
            store_ = storage::Store::Open(options_.storePath.string(), &status);
            if (!store_) {
                log::Error("desktop sdk: cannot open " + options_.storePath.string() + ": " +
                           (ec ? ec.message() + "; " : std::string()) + status.error +
                           "; its orders last for this run only");
            }
        }
        if (!store_) store_ = storage::Store::OpenInMemory();
    }

    Json Load(std::string_view key) const {
        Json value;
        if (!json::Parse(store_->GetString(key, "[]"), value) || !value.is_array()) return Json::array();
        return value;
    }

    void Keep(std::string_view key, const Json& value) { Keep({{key, value}}); }
    void Keep(const std::vector<std::pair<std::string_view, Json>>& changes) {
        storage::Status status;
        for (const auto& [key, value] : changes)
            if (status) status = store_->SetString(key, json::Dump(value, -1));
        if (status) status = store_->Save();
        if (!status) log::Error("desktop sdk: cannot keep " + std::string(changes.front().first) + ": " + status.error);
    }

    void LoadCatalogue() {
        std::filesystem::path path = options_.catalogue;
        if (path.empty()) path = assets::Root() / "Sdk" / "DesktopCatalogue.json";
        std::ifstream in(path);
        std::stringstream text;
        text << in.rdbuf();
        Json doc;
        if (!in || !json::Parse(text.str(), doc) || !doc.is_object()) {
            log::Error("desktop sdk: no product catalogue at " + path.string());
            return;
        }
        for (const auto& p : doc.value("products", Json::array())) {
            if (!p.is_object() || !p.contains("product") || !p["product"].is_string()) continue;
            Product product;
            product.id = p["product"].get<std::string>();
            product.formattedPrice = p.value("formattedPrice", "");
            product.priceAmountMicros = p.value("priceAmountMicros", std::int64_t{0});
            product.subscription = p.value("subscription", false);
            product.kept = p.value("kept", false);
            if (products_.emplace(product.id, product).second) productOrder_.push_back(product.id);
        }
        for (const auto& id : doc.value("ownedSubscriptions", Json::array())) {
            if (id.is_string()) ownedSubscriptions_.insert(id.get<std::string>());
        }
    }

    DesktopHostOptions options_;
    std::multimap<std::string, Method> methods_;
    std::deque<Answer> answers_;
    std::deque<std::pair<double, std::string>> acks_;  // (when it takes effect, token)
    std::map<std::string, Product> products_;
    std::vector<std::string> productOrder_;
    std::set<std::string> ownedSubscriptions_;
    std::unique_ptr<storage::Store> store_;
    std::mt19937_64 random_{std::random_device{}()};
    bool bannerShown_ = false;
};

}  // namespace

DesktopHostOptions DesktopHostOptions::FromEnvironment() {
    DesktopHostOptions o;
    if (const auto ads = Env("GAME_SDK_ADS"); !ads.empty()) {
        if (ads == "fail") {
            o.ads = Ads::Fail;
        } else if (ads == "close") {
            o.ads = Ads::CloseEarly;
        } else if (ads != "succeed") {
            log::Warning("GAME_SDK_ADS is succeed, fail or close; not " + ads);
        }
    }
    if (const auto buy = Env("GAME_SDK_PURCHASES"); !buy.empty()) {
        using P = Purchases;
        if (buy == "fail") {
            o.purchases = P::Fail;
        } else if (buy == "cancel") {
            o.purchases = P::Cancel;
        } else if (buy == "late-ack") {
            o.purchases = P::LateAck;
            o.ackSeconds = 30;
        } else if (buy == "kill") {
            o.purchases = P::Kill;
        } else if (buy != "succeed") {
            log::Warning("GAME_SDK_PURCHASES is succeed, fail, cancel, late-ack or kill; not " + buy);
        }
    }
    if (const auto seconds = Env("GAME_SDK_AD_SECONDS"); !seconds.empty()) {
        if (auto v = number::ParseFloat(seconds); v && *v >= 0) {
            o.adSeconds = *v;
        } else {
            log::Warning("GAME_SDK_AD_SECONDS is a number of seconds; not " + seconds);
        }
    }
    o.catalogue = Env("GAME_SDK_CATALOGUE");
    return o;
}

std::unique_ptr<Host> MakeDesktopHost(DesktopHostOptions options) {
    return std::make_unique<DesktopHost>(std::move(options));
}

}  // namespace eng::host
