#pragma once

// Writes JSON text straight from values, without building a tree first, in exactly the
// bytes the library's own dump gives for the tree the same value would make: the same
// layout, number forms and escapes, invalid UTF-8 replaced the same way.

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/json/json_types.h"

namespace eng::json::detail {

class TextWriter {
public:
    // indent < 0 writes one line, as Dump does.
    TextWriter(std::string& out, int indent) : out_(out), indent_(indent) {}

    void Null() { out_.append("null"); }
    void Bool(bool value) { out_.append(value ? "true" : "false"); }
    void Signed(std::int64_t value);
    void Unsigned(std::uint64_t value);
    // A finite number; the library writes NaN and the infinities as null.
    void Number(double value);
    void String(std::string_view text);
    void Tree(const OrderedJson& value);
    void Tree(const Json& value);

    // Containers: Open, then Key (objects) or Element (arrays) before each value, then Close.
    void OpenObject() { Open('{'); }
    void OpenArray() { Open('['); }
    void Key(std::string_view name);
    void Element() { Separate(); }
    void CloseObject() { Close('}'); }
    void CloseArray() { Close(']'); }

private:
    bool Pretty() const { return indent_ >= 0; }
    void Open(char bracket);
    void Close(char bracket);
    void Separate();
    void Indent(int depth);
    template <class J>
    void WriteTree(const J& value);
    template <class J>
    void ByLibrary(const J& value);

    std::string& out_;
    int indent_;
    int depth_ = 0;
    bool empty_ = true;  // nothing written yet in the innermost open container
};

// Lends ToText a buffer that keeps its room from one call to the next, so the text grows
// without reallocating and the answer is allocated once at its final size. A call made
// while the buffer is lent (a write hook that writes text) gets a fresh one.
class ScratchText {
public:
    ScratchText();
    ~ScratchText();
    ScratchText(const ScratchText&) = delete;
    ScratchText& operator=(const ScratchText&) = delete;

    std::string& Text() { return *text_; }
    std::string Take() { return borrowed_ ? std::string(*text_) : std::move(own_); }

private:
    std::string* text_;
    std::string own_;
    bool borrowed_ = false;
};

}  // namespace eng::json::detail
