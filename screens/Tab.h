#pragma once
#include <string>

#include "engine/core/Ref.h"
#include "engine/ui/ScrollListCell.h"

namespace Engine {
class Image;
class Text;
}  // namespace Engine

namespace GameCode {

// A cell of the garage's car list: its item's text is a car id. The cell writes the text
// into its label, shows that car's picture at the picture's own size and takes the id as
// its object's name.
class Tab : public Engine::ScrollListCell {
 public:
  // Set in the template; the first Text and the first Image below the cell when not.
  Engine::Ref<Engine::Text> text;
  Engine::Ref<Engine::Image> image;

  void SetItem(int index, const std::string& message) override;
  void Describe(Engine::Fields& fields) override;
};

}  // namespace GameCode
