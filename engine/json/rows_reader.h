#pragma once

// Reads the array member of a table file straight into its rows, from the parser's
// events, without building the tree Parse would. The rows, and every error, come out
// as Parse and then FromJson(member value, rows, Mode::ConfigRow, member) would give
// them: a later duplicate member or key wins, a row's first error is the one its
// fields give first in name order, and a text that does not parse reports that first.

#include <algorithm>
#include <cstddef>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/json/json.h"
#include "engine/json/json_types.h"

namespace eng::json {

// Whether ReadRowsMember can read rows of T: plain fields (numbers, bools, texts and
// arrays of int32, float or text) and no read hook; others go through the tree.
template <HasFields T>
bool RowsReadFromEvents() {
    if constexpr (detail::HasReadExtra<T>) {
        return false;
    } else {
        static const bool plain = [] {
            for (const auto& f : Table<T>().fields) {
                if (f.kind == FieldKind::Other) return false;
            }
            return true;
        }();
        return plain;
    }
}

struct RowsResult {
    Status status;             // the parse's, then the rows'
    bool memberFound = false;  // the text is an object holding the member
};

namespace detail {

inline constexpr int kRowsMaxDepth = 256;  // as Parse

template <class Row>
class RowsEvents {
public:
    RowsEvents(std::string_view member, std::vector<Row>& rows) : member_(member), rows_(rows) {}

    RowsResult Finish(bool parsed) {
        RowsResult result;
        if (tooDeep_) {
            result.status = Status::Fail("text nested deeper than " + std::to_string(kRowsMaxDepth) + " levels");
        } else if (!parsed) {
            result.status = Status::Fail(parseError_.empty() ? std::string("text is not JSON") : parseError_);
        } else if (memberFound_) {
            result.memberFound = true;
            if (error_) result.status = Status::Fail(*error_);
        }
        return result;
    }

    bool null() { return Scalar(Json()); }
    bool boolean(bool v) { return Scalar(Json(v)); }
    bool number_integer(Json::number_integer_t v) { return Scalar(Json(v)); }
    bool number_unsigned(Json::number_unsigned_t v) { return Scalar(Json(v)); }
    bool number_float(Json::number_float_t v, const Json::string_t&) { return Scalar(Json(v)); }
    bool binary(Json::binary_t&) { return Scalar(Json()); }  // JSON text has none
    bool string(Json::string_t& v) {
        if (skip_ > 0) return Counted();
        if (where_ == Where::InRow && field_ != nullptr && field_->kind == FieldKind::String) {
            *Address<std::string>(*field_) = std::move(v);
            return true;
        }
        if (where_ == Where::FieldArray && field_->kind == FieldKind::StringArray) {
            Address<std::vector<std::string>>(*field_)->push_back(std::move(v));
            ++element_;
            return true;
        }
        return Value(Json(std::move(v)));
    }

    bool key(Json::string_t& k) {
        if (skip_ > 0) {
            if (skip_ == 1 && counting_ && countingObject_) keys_.insert(k);
            return true;
        }
        if (where_ == Where::TopObject) {
            nextIsMember_ = k == member_;
        } else if (where_ == Where::InRow) {
            field_ = FindField(k);
            if (field_ != nullptr) {
                const std::size_t i = static_cast<std::size_t>(field_ - Fields().data());
                seen_[i] = true;
                errors_[i].reset();  // a later key of the same name is the one that counts
            }
        }
        return true;
    }

    bool start_object(std::size_t) {
        if (!Enter()) return false;
        if (skip_ > 0) return Nested();
        switch (where_) {
            case Where::Top:
                where_ = Where::TopObject;
                return true;
            case Where::RowList:
                rows_.emplace_back();
                where_ = Where::InRow;
                field_ = nullptr;
                lastField_ = Fields().size();
                std::fill(seen_.begin(), seen_.end(), false);
                for (auto& e : errors_) e.reset();
                return true;
            default:
                return StartCounting(true);
        }
    }

    bool end_object() {
        --depth_;
        if (skip_ > 0) return Leave();
        if (where_ == Where::InRow) {
            EndRow();
            where_ = Where::RowList;
        } else if (where_ == Where::TopObject) {
            where_ = Where::Done;
        }
        return true;
    }

    bool start_array(std::size_t) {
        if (!Enter()) return false;
        if (skip_ > 0) return Nested();
        if (where_ == Where::TopObject && nextIsMember_) {
            // a later member of the same name replaces what an earlier one gave
            memberFound_ = true;
            rows_.clear();
            error_.reset();
            where_ = Where::RowList;
            return true;
        }
        if (where_ == Where::InRow && field_ != nullptr && IsArrayKind(field_->kind)) {
            ClearArray(*field_);
            element_ = 0;
            where_ = Where::FieldArray;
            return true;
        }
        return StartCounting(false);
    }

    bool end_array() {
        --depth_;
        if (skip_ > 0) return Leave();
        if (where_ == Where::FieldArray) {
            where_ = Where::InRow;
        } else if (where_ == Where::RowList) {
            where_ = Where::TopObject;
        }
        return true;
    }

    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) {
        parseError_ = e.what();
        return false;
    }

private:
    enum class Where { Top, TopObject, RowList, InRow, FieldArray, Done };

    static const std::vector<Field<Row>>& Fields() { return Table<Row>().fields; }

    template <class V>
    V* Address(const Field<Row>& f) {
        // the rows are ours to write; the table hands out read-only addresses
        return static_cast<V*>(const_cast<void*>(f.address(rows_.back())));
    }

    static bool IsArrayKind(FieldKind k) {
        return k == FieldKind::IntArray || k == FieldKind::FloatArray || k == FieldKind::StringArray;
    }

    void ClearArray(const Field<Row>& f) {
        if (f.kind == FieldKind::IntArray) Address<std::vector<std::int32_t>>(f)->clear();
        if (f.kind == FieldKind::FloatArray) Address<std::vector<float>>(f)->clear();
        if (f.kind == FieldKind::StringArray) Address<std::vector<std::string>>(f)->clear();
    }

    // Files list a row's members in field order, so the next field is tried first.
    const Field<Row>* FindField(std::string_view k) {
        const auto& fields = Fields();
        const std::size_t next = lastField_ + 1 < fields.size() ? lastField_ + 1 : 0;
        if (!fields.empty() && fields[next].name == k) {
            lastField_ = next;
            return &fields[next];
        }
        const auto& byName = Table<Row>().byName;
        const auto it = std::lower_bound(byName.begin(), byName.end(), k, [&fields](std::size_t i, std::string_view name) {
            return fields[i].name < name;
        });
        if (it == byName.end() || fields[*it].name != k) return nullptr;
        lastField_ = *it;
        return &fields[*it];
    }

    bool Enter() {
        if (++depth_ <= kRowsMaxDepth) return true;
        tooDeep_ = true;
        return false;
    }

    bool Scalar(const Json& v) {
        if (skip_ > 0) return Counted();
        return Value(v);
    }

    // One whole value (a scalar, or a container counted for its error text) where the
    // current level expects one.
    bool Value(const Json& v) {
        switch (where_) {
            case Where::TopObject:
                if (nextIsMember_) {
                    memberFound_ = true;
                    rows_.clear();
                    error_.reset();
                    if (!v.is_null()) {
                        // what reading the rows from that value would say
                        std::vector<Row> none;
                        try {
                            Read(v, none, Mode::ConfigRow, member_);
                        } catch (const TypeError& e) {
                            error_ = e.what();
                        }
                    }
                }
                return true;
            case Where::RowList:
                if (v.is_null()) {
                    rows_.emplace_back();  // a null row is a fresh one
                } else if (!error_) {
                    TypeError e = KindError("object", v);
                    e.Prepend(IndexSegment(rows_.size()));
                    e.Prepend(member_);
                    error_ = e.what();
                }
                return true;
            case Where::InRow:
                if (field_ == nullptr) return true;  // a member no field takes
                try {
                    if (v.is_null()) {
                        field_->reset(rows_.back());
                    } else {
                        field_->read(rows_.back(), v, Mode::ConfigRow);
                    }
                } catch (const TypeError& e) {
                    errors_[static_cast<std::size_t>(field_ - Fields().data())] = e;
                }
                return true;
            case Where::FieldArray:
                Element(v);
                ++element_;
                return true;
            default:
                return true;  // outside the member, or after the top value
        }
    }

    void Element(const Json& v) {
        const std::size_t i = static_cast<std::size_t>(field_ - Fields().data());
        try {
            if (field_->kind == FieldKind::IntArray) {
                std::int32_t x{};
                ReadValue(v, x, Mode::ConfigRow);
                Address<std::vector<std::int32_t>>(*field_)->push_back(x);
            } else if (field_->kind == FieldKind::FloatArray) {
                float x{};
                ReadValue(v, x, Mode::ConfigRow);
                Address<std::vector<float>>(*field_)->push_back(x);
            } else {
                std::string x;
                ReadValue(v, x, Mode::ConfigRow);
                Address<std::vector<std::string>>(*field_)->push_back(std::move(x));
            }
        } catch (TypeError& e) {
            // the array's first bad element is the field's error
            if (!errors_[i]) {
                e.Prepend(IndexSegment(element_));
                errors_[i] = e;
            }
        }
    }

    static TypeError KindError(const char* expected, const Json& found) {
        try {
            ThrowKind(expected, found);
        } catch (const TypeError& e) {
            return e;
        }
    }

    void EndRow() {
        const auto& table = Table<Row>();
        for (std::size_t i = 0; i < seen_.size(); ++i) {
            if (!seen_[i]) table.fields[i].reset(rows_.back());
        }
        if (error_) return;  // an earlier row already failed
        for (const std::size_t i : table.byName) {
            if (!errors_[i]) continue;
            TypeError e = *errors_[i];
            e.Prepend(table.fields[i].name);
            e.Prepend(IndexSegment(rows_.size() - 1));
            e.Prepend(member_);
            error_ = e.what();
            return;
        }
    }

    // A container where no container belongs (or that nothing reads): its children are
    // only counted, for the error text, and the container then counts as one value.
    bool StartCounting(bool object) {
        const bool wanted = (where_ == Where::TopObject && nextIsMember_) || where_ == Where::RowList ||
                            (where_ == Where::InRow && field_ != nullptr) || where_ == Where::FieldArray;
        skip_ = 1;
        counting_ = wanted;
        countingObject_ = object;
        count_ = 0;
        keys_.clear();
        return true;
    }
    bool Nested() {
        Counted();
        ++skip_;
        return true;
    }
    bool Counted() {
        if (skip_ == 1 && counting_ && !countingObject_) ++count_;
        return true;
    }
    bool Leave() {
        if (--skip_ > 0 || !counting_) return true;
        counting_ = false;
        Json container;
        if (countingObject_) {
            container = Json::object();
            for (const auto& k : keys_) container[k] = nullptr;  // the tree keeps one member per name
        } else {
            container = Json::array();
            for (std::size_t i = 0; i < count_; ++i) container.push_back(nullptr);
        }
        return Value(container);
    }

    std::string_view member_;
    std::vector<Row>& rows_;
    Where where_ = Where::Top;
    bool nextIsMember_ = false;
    bool memberFound_ = false;
    std::optional<std::string> error_;
    const Field<Row>* field_ = nullptr;
    std::size_t lastField_ = 0;
    std::size_t element_ = 0;
    std::vector<bool> seen_ = std::vector<bool>(Fields().size());
    std::vector<std::optional<TypeError>> errors_ = std::vector<std::optional<TypeError>>(Fields().size());
    int skip_ = 0;
    bool counting_ = false;
    bool countingObject_ = false;
    std::size_t count_ = 0;
    std::set<std::string> keys_;
    int depth_ = 0;
    bool tooDeep_ = false;
    std::string parseError_;
};

}  // namespace detail

// The rows of the array member `member` of the object in `text`. On failure the rows may
// be partly read; callers that want all or nothing clear them.
template <HasFields Row>
RowsResult ReadRowsMember(std::string_view text, std::string_view member, std::vector<Row>& rows) {
    rows.clear();
    detail::RowsEvents<Row> events(member, rows);
    bool parsed = false;
    try {
        parsed = Json::sax_parse(text.begin(), text.end(), &events);
    } catch (const Json::exception& e) {
        RowsResult failed;
        failed.status = Status::Fail(e.what());
        return failed;
    }
    return events.Finish(parsed);
}

}  // namespace eng::json
