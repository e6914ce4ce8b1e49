#include "engine/ui/input_field.h"

#include <cctype>

#include "engine/core/guard.h"
#include "engine/core/log.h"
#include "engine/core/lazy.h"
#include "engine/core/utf.h"
#include "engine/ui/text.h"

namespace eng::ui {

namespace {
struct FocusState {
    Weak<InputField> focused;
    std::function<void(bool)> textInput;
};
FocusState& F() {
    static Lazy<FocusState> focus;
    return focus.Get();
}

void SwitchTextInput(bool on) {
    auto& f = F();
    if (!f.textInput) return;
    Guarded("text input switch", [&] { f.textInput(on); });
}

bool Accepts(InputField::ContentType type, char32_t c, const std::string& current) {
    switch (type) {
        case InputField::ContentType::Standard: return c >= 0x20 && c != 0x7F;
        case InputField::ContentType::IntegerNumber: return (c >= '0' && c <= '9') || (c == '-' && current.empty());
        case InputField::ContentType::DecimalNumber:
            return (c >= '0' && c <= '9') || (c == '-' && current.empty()) ||
                   (c == '.' && current.find('.') == std::string::npos);
        case InputField::ContentType::Alphanumeric: return c < 0x80 && std::isalnum(static_cast<int>(c)) != 0;
    }
    return false;
}
}  // namespace

InputField* InputField::Focused() { return F().focused.Get(); }
void InputField::SetTextInputSwitch(std::function<void(bool)> fn) { F().textInput = std::move(fn); }

bool InputField::IsFocused() const { return Focused() == this; }

void InputField::OnCloned(const ObjectRemap& remap) {
    Selectable::OnCloned(remap);
    textComponent_ = remap.Map(textComponent_.Get());
    placeholder_ = remap.Map(placeholder_.Get());
    onValueChanged_.Remap(remap);
    onEndEdit_.Remap(remap);
}

void InputField::SetTextComponent(Text* t) {
    textComponent_ = t;
    ShowText();
}

void InputField::SetPlaceholder(Graphic* g) {
    placeholder_ = g;
    ShowText();
}

void InputField::Set(std::string text, bool notify) {
    if (characterLimit_ > 0) text = utf::CutUtf16(text, static_cast<size_t>(characterLimit_));
    if (text == text_) return;
    text_ = std::move(text);
    ShowText();
    if (notify) onValueChanged_.Invoke(text_);
}

void InputField::ShowText() {
    if (auto* t = textComponent_.Get()) t->SetText(text_);
    if (auto* p = placeholder_.Get()) p->SetRendererAlpha(text_.empty() ? 1.0f : 0.0f);
}

void InputField::ActivateInputField() {
    if (!IsActiveAndEnabled() || !IsInteractable()) return;
    InputField* old = Focused();
    if (old == this) return;
    if (old != nullptr) old->DeactivateInputField();
    F().focused = this;
    SwitchTextInput(true);
}

void InputField::DeactivateInputField() {
    if (!IsFocused()) return;
    F().focused = nullptr;
    SwitchTextInput(false);
    onEndEdit_.Invoke(text_);
}

void InputField::OnDisable() {
    Selectable::OnDisable();
    DeactivateInputField();
}

void InputField::InsertText(std::string_view typed) {
    std::string next = text_;
    for (size_t pos = 0; pos < typed.size();) {
        char32_t c = utf::Decode(typed, pos);
        if (Accepts(contentType_, c, next)) utf::Append(next, c);
    }
    SetText(std::move(next));
}

void InputField::Backspace() {
    if (text_.empty()) return;
    size_t units = utf::Utf16Length(text_);
    std::string shorter = utf::CutUtf16(text_, units - 1);
    if (shorter.size() == text_.size() && units >= 2) shorter = utf::CutUtf16(text_, units - 2);
    SetText(std::move(shorter));
}

void InputField::OnPointerClick(PointerEventData& e) {
    (void)e;
    ActivateInputField();
}

}  // namespace eng::ui
