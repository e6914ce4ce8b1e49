#include <cmath>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "engine/assets/assets.h"
#include "engine/host/desktop/desktop_host.h"
#include "engine/host/host.h"
#include "engine/json/json.h"
#include "engine/testing/app_fixture.h"

namespace {

eng::json::Json ReadJson(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    eng::json::Json doc;
    EXPECT_TRUE(eng::json::Parse(text.str(), doc)) << path;
    return doc;
}

class DesktopCatalogueTest : public eng::testing::AppFixture {};

// Every store product the shop sells can be bought on the desktop, at the shop's price,
// and the subscriptions are the shop's subscription rows.
TEST_F(DesktopCatalogueTest, CoversEveryStoreProductOfTheShopTable) {
    const auto shop = ReadJson(eng::assets::Root() / "Adr" / "Config" / "Game_ShopCfg.json");
    eng::host::Install(eng::host::MakeDesktopHost({}));
    eng::json::Json products;
    ASSERT_TRUE(eng::json::Parse(eng::host::Current().CallStatic("getProductList", {}), products));
    std::map<std::string, eng::json::Json> byId;
    for (const auto& p : products) byId[p["product"].get<std::string>()] = p;

    const auto catalogue = ReadJson(eng::assets::Root() / "Sdk" / "DesktopCatalogue.json");
    std::set<std::string> subscriptions;
    for (const auto& p : catalogue["products"]) {
        if (p.value("subscription", false)) subscriptions.insert(p["product"].get<std::string>());
    }

    int rows = 0;
    for (const auto& row : shop["game_shop"]) {
        const std::string iap = row.value("IAPId", "");
        if (iap.empty()) continue;
        ++rows;
        ASSERT_TRUE(byId.count(iap)) << iap << " of shop row " << row["id"];
        const auto micros = static_cast<std::int64_t>(std::llround(row["Price"].get<double>() * 1e6));
        EXPECT_EQ(byId[iap]["priceAmountMicros"].get<std::int64_t>(), micros) << iap;
        EXPECT_EQ(subscriptions.count(iap) == 1, row.value("PayType", 0) == 9001) << iap;
    }
    EXPECT_GT(rows, 0);
}

}  // namespace
