/*
 * Opens and closes a panel by switching its object active, and finds children by path, logging a
 * warning that names both when one is absent.
 */
#include "ui/UIBasePanel.h"

#include <string>

#include "engine/core/GameObject.h"
#include "framework/Message.h"

namespace GameCore {

void UIBasePanel::Close() { gameObject()->SetActive(false); }

void UIBasePanel::Open() { gameObject()->SetActive(true); }

Engine::GameObject* UIBasePanel::ChildObject(std::string_view path) {
  Engine::GameObject* go = gameObject()->FindChild(path);
  if (!go) Message::Warning(gameObject()->name() + ": the template has no \"" + std::string(path) + "\"");
  return go;
}

}  // namespace GameCore
