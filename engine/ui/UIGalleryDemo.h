#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace Engine {

class Button;
class Dropdown;
class InputField;
class ScrollList;
class Slider;
class Text;
class Toggle;

// Fills the parts of the UI gallery scene that need code: the scroll list's rows, the
// slider's read-out, and a status line that reports what was touched.
class UIGalleryDemo : public Behaviour {
 public:
  Ref<ScrollList> list;
  Ref<Slider> slider;
  Ref<Text> sliderLabel;
  Ref<Dropdown> dropdown;
  Ref<InputField> input;
  Ref<Toggle> toggle;
  Ref<Button> primaryButton;
  Ref<Text> status;
  int rows = 20;

  void Start() override;
  void Describe(Fields& fields) override;

 private:
  void Report(const std::string& line);
};

}  // namespace Engine
