#pragma once

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "engine/core/log.h"
#include "engine/json/json.h"

// Criteria of Find and Filter: field name to value, tested in this order. A value matches
// a field of exactly its type holding an equal value; array fields never match.
using TConfigParam = std::vector<std::pair<std::string, eng::json::FieldValue>>;

// One loaded table: the rows as the file lists them, indexed by id. Everything handed out
// points at those rows, which the table's reader owns for the whole run.
template <typename T>
class TConfig {
public:
    using value_type = T;

    TConfig() = default;
    TConfig(const TConfig&) = delete;
    TConfig& operator=(const TConfig&) = delete;

    // `file` names the table in log lines. A second row with an id already indexed is
    // logged and left out of the index, so lookups and lists see the first one. Called
    // again, the index and the lists are built afresh from the new rows: positions into
    // the rows of an earlier call would point at other rows, or past the end.
    void InitMap(std::vector<T>& map, std::string_view file = {}) {
        configDataAdapter_ = &map;
        dict_.emplace();
        order_.clear();
        allList_.clear();
        allNoSortList_.clear();
        for (int i = 0; i < static_cast<int>(map.size()); ++i) {
            const int id = map[i].id;
            if (!dict_->emplace(id, i).second) {
                eng::log::Error(
                    fmt::format("{0} 重复的 id:{1}，只保留第一行", file.empty() ? RowTypeName() : file, id));
                continue;
            }
            order_.push_back(i);
        }
    }

    T* GetById(int id, bool showTip = true) {
        if (!dict_) return nullptr;
        const auto it = dict_->find(id);
        if (it != dict_->end()) return &(*configDataAdapter_)[it->second];
        if (showTip) eng::log::Error(fmt::format("{0} 不存在当前 id:{1}", RowTypeName(), id));
        return nullptr;
    }

    T* Find(const TConfigParam& param) {
        if (!dict_) return nullptr;
        for (const int i : order_) {
            T& row = (*configDataAdapter_)[i];
            if (Matches(row, param)) return &row;
        }
        return nullptr;
    }

    // Never an empty list: null (nullopt) when nothing matched.
    std::optional<std::vector<T*>> Filter(const TConfigParam& param) {
        if (!dict_) return std::nullopt;
        std::vector<T*> found;
        for (const int i : order_) {
            T& row = (*configDataAdapter_)[i];
            if (Matches(row, param)) found.push_back(&row);
        }
        if (found.empty()) return std::nullopt;
        return found;
    }

    // Ascending id, ties in file order; built once and then the same list every call.
    const std::vector<T*>& GetAll() {
        if (!allList_.empty() || !dict_) return allList_;
        allList_ = InMapOrder();
        std::stable_sort(allList_.begin(), allList_.end(),
                         [](const T* a, const T* b) { return a->id < b->id; });
        return allList_;
    }

    const std::vector<T*>& GetAllNoSort() {
        if (!allNoSortList_.empty() || !dict_) return allNoSortList_;
        allNoSortList_ = InMapOrder();
        return allNoSortList_;
    }

    // Null for a position outside the table.
    T* GetByIndex(int index) {
        if (!configDataAdapter_ || index < 0 || index >= static_cast<int>(configDataAdapter_->size()))
            return nullptr;
        return &(*configDataAdapter_)[index];
    }

    // The rows as the file lists them; null before InitMap.
    std::vector<T>* list() { return configDataAdapter_; }

    bool IsInitialised() const { return dict_.has_value(); }

    // "Game_ShopCfg" for rows of namespace GameConfig.
    static std::string_view RowTypeName() { return T::kRowTypeName; }

protected:
    std::optional<std::unordered_map<int, int>> dict_;

private:
    static bool Matches(const T& row, const TConfigParam& param) {
        for (const auto& [name, value] : param) {
            const eng::json::FieldValue field = eng::json::GetField(row, name);
            if (IsArray(field) || field != value) return false;
        }
        return true;
    }
    static bool IsArray(const eng::json::FieldValue& v) {
        return std::holds_alternative<std::vector<std::int32_t>>(v) ||
               std::holds_alternative<std::vector<float>>(v) ||
               std::holds_alternative<std::vector<std::string>>(v);
    }
    std::vector<T*> InMapOrder() {
        std::vector<T*> rows;
        rows.reserve(order_.size());
        for (const int i : order_) rows.push_back(&(*configDataAdapter_)[i]);
        return rows;
    }

    std::vector<T>* configDataAdapter_ = nullptr;
    std::vector<int> order_;  // positions in the order their ids were indexed (file order)
    std::vector<T*> allList_;
    std::vector<T*> allNoSortList_;
};
