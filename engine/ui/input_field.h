#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "engine/core/weak.h"
#include "engine/ui/selectable.h"

namespace eng::ui {

struct Registration;
class Text;

// An editable line of text. Setting the text from code raises value-changed as
// typing does; the label shows the text, the placeholder shows while it is empty.
// Typed text reaches the focused field through InsertText and Backspace, which the
// window's text-input events call; the window is told to start and stop text input
// through the switch it installs.
class InputField : public Selectable, public IPointerClickHandler {
public:
    friend struct Registration;
    enum class ContentType { Standard = 0, IntegerNumber = 1, DecimalNumber = 2, Alphanumeric = 3 };

    InputField() = default;
    InputField(const InputField&) = default;

    const std::string& GetText() const { return text_; }
    void SetText(std::string text) { Set(std::move(text), true); }
    void SetTextWithoutNotify(std::string text) { Set(std::move(text), false); }
    // In UTF-16 units; 0 for no limit.
    int CharacterLimit() const { return characterLimit_; }
    void SetCharacterLimit(int n) { characterLimit_ = n < 0 ? 0 : n; }
    ContentType GetContentType() const { return contentType_; }
    void SetContentType(ContentType t) { contentType_ = t; }
    Text* TextComponent() const { return textComponent_.Get(); }
    void SetTextComponent(Text* t);
    Graphic* Placeholder() const { return placeholder_.Get(); }
    void SetPlaceholder(Graphic* g);

    UiEvent<std::string>& OnValueChanged() { return onValueChanged_; }
    UiEvent<std::string>& OnEndEdit() { return onEndEdit_; }

    bool IsFocused() const;
    void ActivateInputField();
    // Ends editing: the end-edit listeners hear the text.
    void DeactivateInputField();
    // Typed characters, filtered by the content type and cut at the limit.
    void InsertText(std::string_view typed);
    void Backspace();

    // The field being edited, or null.
    static InputField* Focused();
    // The window's text-input switch (on when a field gains focus, off when it loses it).
    static void SetTextInputSwitch(std::function<void(bool)> fn);

    void OnPointerClick(PointerEventData& e) override;

protected:
    void Start() override { ShowText(); }
    void OnDisable() override;
    void OnCloned(const ObjectRemap& remap) override;

private:
    void Set(std::string text, bool notify);
    void ShowText();

    std::string text_;
    Weak<Text> textComponent_;
    Weak<Graphic> placeholder_;
    int characterLimit_ = 0;
    ContentType contentType_ = ContentType::Standard;
    UiEvent<std::string> onValueChanged_;
    UiEvent<std::string> onEndEdit_;
};

}  // namespace eng::ui
