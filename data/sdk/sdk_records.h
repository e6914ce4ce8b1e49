#pragma once

#include <any>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/json/fields.h"

// The store's purchase record: the members of the purchase JSON of the same names.
struct PayInfo {
    std::string productId;
    std::int64_t purchaseTime = 0;
    int quantity = 0;
    std::string purchaseToken;
};
ENG_JSON_FIELDS(PayInfo, productId, purchaseTime, quantity, purchaseToken)

// A store product with its display price, as "Pay_ShopPayList" carries it.
struct ShopPayItem {
    std::string product;
    std::string formPrice;
    std::int64_t priceAmountMicros = 0;
};
ENG_JSON_FIELDS(ShopPayItem, product, formPrice, priceAmountMicros)

// A purchase result on "Pay_PayFinish": code 200 with the purchase text and its PayInfo,
// or code 0 with the SDK's error text and no data.
struct EventCall {
    static constexpr int kSuccess = 200;
    static constexpr int kFail = 0;

    EventCall() = default;
    EventCall(int c, std::string m, std::any d) : code(c), msg(std::move(m)), data(std::move(d)) {}

    int code = kFail;
    std::string msg;
    std::any data;  // PayInfo on success
};

struct UnAckOrderBean {
    std::string purchase_token;
    std::string w_product_name;  // the store product id
    int quantity = 0;
};
ENG_JSON_FIELDS(UnAckOrderBean, purchase_token, w_product_name, quantity)

struct UnAckOrderListWrapper {
    std::vector<UnAckOrderBean> list;
};
ENG_JSON_FIELDS(UnAckOrderListWrapper, list)
