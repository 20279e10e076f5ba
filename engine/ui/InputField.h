#pragma once
#include <string>
#include <string_view>

#include "engine/core/Ref.h"
#include "engine/ui/EnumField.h"
#include "engine/ui/IPointerClickHandler.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace Engine {

class Text;

// A one-line text box. A click focuses it; while focused it takes letters, digits and
// spaces from the keyboard (shift for capitals) and Backspace, and Return, Escape or a
// click elsewhere ends the edit (onEndEdit). No caret: text is added and removed at the
// end. The placeholder shows while the text is empty.
class InputField : public Selectable, public IPointerClickHandler {
 public:
  enum class ContentType { Standard, Alphanumeric, IntegerNumber, DecimalNumber };

  Ref<Text> textComponent;
  Ref<Graphic> placeholder;
  ContentType contentType = ContentType::Standard;
  // 0: no limit. Counted in characters.
  int characterLimit = 0;
  bool readOnly = false;
  UIEvent<const std::string&> onValueChanged;
  UIEvent<const std::string&> onEndEdit;

  const std::string& text() const { return text_; }
  void SetText(std::string_view text);
  void SetTextWithoutNotify(std::string_view text);
  bool isFocused() const { return focused_; }
  void ActivateInputField();
  void DeactivateInputField();
  // Typed text from any source (keys, or a platform's text input); filtered by the content type.
  void AppendText(std::string_view typed);
  void Backspace();

  void OnPointerClick(PointerEventData& eventData) override;
  void OnDeselect(PointerEventData& eventData) override;
  void Awake() override;
  void OnDisable() override;
  void Update() override;
  void Describe(Fields& fields) override;

 private:
  bool Accepts(char c) const;
  void Changed(bool notify);
  void UpdateLabel();

  std::string text_;
  bool focused_ = false;
};

TR_NAMED_ENUM(InputField::ContentType, "Standard", "Alphanumeric", "IntegerNumber", "DecimalNumber");

}  // namespace Engine
