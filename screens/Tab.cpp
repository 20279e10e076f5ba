/*
 * Fills a list cell from its item text, which serves as label, object name and index into the car
 * picture paths; a text that is no valid index clears the picture and logs a warning.
 */
#include "screens/Tab.h"

#include <charconv>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/Message.h"
#include "game/Game.h"
#include "game/GameData.h"

namespace GameCode {

REGISTER_COMPONENT(Tab, "GameCode.Tab");

void Tab::Describe(Engine::Fields& fields) {
  ScrollListCell::Describe(fields);
  fields("text", text)("image", image);
}

void Tab::SetItem(int, const std::string& message) {
  if (!text) text = GetComponentInChildren<Engine::Text>();
  if (!image) image = GetComponentInChildren<Engine::Image>();
  if (Engine::Text* label = text.get()) label->text = message;
  gameObject()->SetName(message);
  int id = -1;
  const char* end = message.data() + message.size();
  // The whole text must be a number: "12" gives 12, while "12a" stops early and becomes -1. Empty
  // or overflowing text leaves id at its initial -1.
  if (std::from_chars(message.data(), end, id).ptr != end) id = -1;
  GameCore::GameData* data = GameCore::Game::GameData();
  Engine::Image* picture = image.get();
  if (!picture || !data) return;
  if (id < 0 || id >= static_cast<int>(data->CarSpritesPath.size())) {
    GameCore::Message::Warning("Tab: no car picture for \"" + message + "\"");
    picture->sprite = nullptr;
    return;
  }
  picture->sprite = Engine::Resources::Load<Engine::Sprite>(data->CarSpritesPath[static_cast<size_t>(id)]);
  // Must follow the sprite assignment, since the size comes from the sprite.
  picture->SetNativeSize();
}

}  // namespace GameCode
