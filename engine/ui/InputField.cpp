/*
 * Edits one string at its end and keeps a label and a placeholder in step with it. Typed
 * characters go from Update through AppendText, which filters and limits them, to Changed, which
 * refreshes the label before listeners hear of it. Focus gates only the keyboard: AppendText and
 * Backspace called from code work without it. Return, Escape, deselection and disabling all end in
 * DeactivateInputField, so onEndEdit fires once per edit.
 */
#include "engine/ui/InputField.h"

#include <cctype>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIEventSystem.h"

namespace Engine {

REGISTER_COMPONENT(InputField, "Engine.InputField");

namespace {
// Counts UTF-8 characters by skipping continuation bytes (10xxxxxx): the two bytes C3 A9 count as
// one.
size_t CharacterCount(const std::string& s) {
  size_t n = 0;
  for (unsigned char c : s)
    if ((c & 0xC0) != 0x80) ++n;
  return n;
}
}  // namespace

// Judges one byte against the text held so far, so callers must append each accepted byte before
// asking about the next. With "1.5" held, DecimalNumber takes '7' but neither '.' nor '-'.
bool InputField::Accepts(char c) const {
  const auto u = static_cast<unsigned char>(c);
  switch (contentType) {
    case ContentType::Standard: return u >= 0x20;
    case ContentType::Alphanumeric: return std::isalnum(u) != 0;
    case ContentType::IntegerNumber: return std::isdigit(u) || (c == '-' && text_.empty());
    case ContentType::DecimalNumber:
      return std::isdigit(u) || (c == '-' && text_.empty()) || (c == '.' && text_.find('.') == std::string::npos);
  }
  return false;
}

void InputField::UpdateLabel() {
  if (Text* t = textComponent.get()) {
    // What the player types is shown as typed, markup and all.
    t->supportRichText = false;
    t->text = text_;
  }
  if (Graphic* p = placeholder.get()) p->SetEnabled(text_.empty());
}

void InputField::Changed(bool notify) {
  UpdateLabel();
  if (notify) onValueChanged.Invoke(text_);
}

// Rebuilds text_ byte by byte so that Accepts sees what has been kept: in an IntegerNumber field
// "1-2" becomes "12".
void InputField::SetTextWithoutNotify(std::string_view text) {
  text_.clear();
  for (char c : text) {
    // The limit is tested only at a byte that starts a character, so the last one allowed still
    // gets its continuation bytes and is not cut in half.
    if (characterLimit > 0 && CharacterCount(text_) >= static_cast<size_t>(characterLimit) &&
        (static_cast<unsigned char>(c) & 0xC0) != 0x80)
      break;
    if (Accepts(c) || (static_cast<unsigned char>(c) & 0x80)) text_ += c;
  }
  UpdateLabel();
}

void InputField::SetText(std::string_view text) {
  const std::string before = text_;
  SetTextWithoutNotify(text);
  // Compares the filtered result, not the argument: setting "12a" on an IntegerNumber field that
  // holds "12" raises no event.
  if (text_ != before) onValueChanged.Invoke(text_);
}

// Raises one event for the whole batch, and none if nothing was kept.
void InputField::AppendText(std::string_view typed) {
  if (readOnly) return;
  bool changed = false;
  for (size_t i = 0; i < typed.size(); ++i) {
    const char c = typed[i];
    const bool continuation = (static_cast<unsigned char>(c) & 0xC0) == 0x80;
    if (!continuation && characterLimit > 0 && CharacterCount(text_) >= static_cast<size_t>(characterLimit)) break;
    if (!continuation && !Accepts(c)) continue;
    text_ += c;
    changed = true;
  }
  if (changed) Changed(true);
}

void InputField::Backspace() {
  if (readOnly || text_.empty()) return;
  // Steps back over continuation bytes to the start of the last character: for 61 C3 A9, end goes
  // from 2 to 1 and only 61 stays.
  size_t end = text_.size() - 1;
  while (end > 0 && (static_cast<unsigned char>(text_[end]) & 0xC0) == 0x80) --end;
  text_.erase(end);
  Changed(true);
}

void InputField::ActivateInputField() {
  if (!isActiveAndEnabled() || !IsInteractable() || focused_) return;
  focused_ = true;
  Select();
}

void InputField::DeactivateInputField() {
  if (!focused_) return;
  // Cleared before the event, so a listener that deactivates the field again does not raise a
  // second one.
  focused_ = false;
  onEndEdit.Invoke(text_);
}

void InputField::OnPointerClick(PointerEventData&) { ActivateInputField(); }

void InputField::OnDeselect(PointerEventData& d) {
  DeactivateInputField();
  Selectable::OnDeselect(d);
}

void InputField::Awake() {
  Selectable::Awake();
  UpdateLabel();
}

void InputField::OnDisable() {
  DeactivateInputField();
  Selectable::OnDisable();
}

void InputField::Update() {
  Selectable::Update();
  if (!focused_) return;
  if (Input::GetKeyDown(KeyCode::Return) || Input::GetKeyDown(KeyCode::Escape)) {
    // The edit ends before the selection is cleared, so an OnDeselect that follows finds focused_
    // false. A listener may have moved the selection, hence the test that it is still this object.
    DeactivateInputField();
    if (UIEventSystem* system = UIEventSystem::Find(); system && system->currentSelectedGameObject() == gameObject())
      system->SetSelectedGameObject(nullptr);
    return;
  }
  if (Input::textEventsAvailable()) {
    // The back end's text events carry every character the keyboard layout makes.
    if (!Input::inputString().empty()) AppendText(Input::inputString());
    if (Input::GetKeyDown(KeyCode::Backspace)) Backspace();
    // Leaves before the key polling below, which would type the same characters twice.
    return;
  }
  const bool shift = Input::GetKey(KeyCode::LeftShift) || Input::GetKey(KeyCode::RightShift);
  std::string typed;
  // Relies on the key codes running without gaps: the third letter with shift is 'A' + 2. Keys
  // pressed in the same frame come out in alphabetical order.
  for (int k = static_cast<int>(KeyCode::A); k <= static_cast<int>(KeyCode::Z); ++k)
    if (Input::GetKeyDown(static_cast<KeyCode>(k)))
      typed += static_cast<char>((shift ? 'A' : 'a') + (k - static_cast<int>(KeyCode::A)));
  for (int k = static_cast<int>(KeyCode::Alpha0); k <= static_cast<int>(KeyCode::Alpha9); ++k)
    if (Input::GetKeyDown(static_cast<KeyCode>(k))) typed += static_cast<char>('0' + (k - static_cast<int>(KeyCode::Alpha0)));
  if (Input::GetKeyDown(KeyCode::Space)) typed += ' ';
  if (!typed.empty()) AppendText(typed);
  if (Input::GetKeyDown(KeyCode::Backspace)) Backspace();
}

void InputField::Describe(Fields& fields) {
  Selectable::Describe(fields);
  // The text is described as text_ itself, past the filter, the limit and the events.
  fields("textComponent", textComponent)("placeholder", placeholder)("contentType", contentType)(
      "characterLimit", characterLimit)("readOnly", readOnly)("text", text_);
}

}  // namespace Engine
