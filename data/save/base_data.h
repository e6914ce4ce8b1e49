#pragma once

#include <any>
#include <optional>
#include <string>
#include <string_view>

#include "engine/json/json.h"

// Base of every save record. A record is one JSON text in the key-value store under its
// type name followed by its key property (always 0).
class BaseData {
public:
    BaseData() = default;
    // Being queued belongs to the object, not to its value: a copy starts unqueued and an
    // assignment keeps the target's place in the queue.
    BaseData(const BaseData&) {}
    BaseData& operator=(const BaseData&) { return *this; }
    // a record that goes away leaves the deferred queue with it
    virtual ~BaseData();

    // Writes the record at once. False (logged) when the store refused it; the record is
    // then queued so that the next flush tries again.
    virtual bool SaveData();
    virtual bool SaveData(const std::any& ignored);
    // Queues the record for the next flush (at most one queue entry per record).
    void AutoSave();
    void Saved() { modify = false; }
    bool IsModify() const { return modify; }
    // Logs desc, "：" and the record's text.
    void ToLog(std::string_view desc) const;

    virtual std::string_view TypeName() const { return "BaseData"; }
    // The value of the key property; nothing for a type that has none.
    virtual std::optional<int> PrimaryKey() const { return std::nullopt; }
    // Type name plus key; nothing (and the error logged) without a key property.
    std::optional<std::string> TableKey() const;

    virtual std::string ToJsonText() const;
    // Maps stored text onto this record: members missing from the text keep their values,
    // unknown ones are skipped. On failure the record may be partly read.
    virtual eng::json::Status ReadJsonText(std::string_view text);

private:
    bool modify = false;
};

// The shared part of the 23 records: the key property and the JSON form of the
// concrete type T, which names itself in T::kTypeName.
template <class T>
class SaveRecord : public BaseData {
public:
    int ID() const { return 0; }

    std::string_view TypeName() const final { return T::kTypeName; }
    std::optional<int> PrimaryKey() const final { return ID(); }
    std::string ToJsonText() const final { return eng::json::ToText(static_cast<const T&>(*this)); }
    eng::json::Status ReadJsonText(std::string_view text) final {
        return eng::json::FromText(text, static_cast<T&>(*this));
    }

    // IsModify is written and never read back.
    void JsonWriteExtra(eng::json::OrderedJson& out) const {
        eng::json::WriteMember(out, "ID", ID());
        eng::json::WriteMember(out, "IsModify", IsModify());
    }
};
