/*
 * Holds the table through which wired scene events reach component methods by name. Registration
 * stores one function per name; a call looks it up, runs it on the target and reports success as a
 * bool, turning standard exceptions into warnings.
 */
#include "framework/SceneEventMethods.h"

#include <map>

#include "framework/Message.h"

namespace GameCore {

namespace {
std::map<std::string, std::function<bool(Engine::GameObject*, const nlohmann::json&)>, std::less<>>& Table() {
  // Built on first use, because registrations run from static initialisers in other source files,
  // whose order is not fixed.
  static std::map<std::string, std::function<bool(Engine::GameObject*, const nlohmann::json&)>, std::less<>> table;
  return table;
}
}  // namespace

// Registering a name again replaces the earlier function.
void SceneEventMethods::Add(std::string name, Invoker invoker) { Table()[std::move(name)] = std::move(invoker); }

bool SceneEventMethods::Has(std::string_view method) { return Table().find(method) != Table().end(); }

bool SceneEventMethods::Call(Engine::GameObject* target, const std::string& method, const nlohmann::json& argument) {
  auto it = Table().find(method);
  if (it == Table().end()) {
    Message::Warning("scene event: no method \"" + method + "\"");
    return false;
  }
  if (!target) return false;  // the target is gone; nothing to tell
  try {
    if (it->second(target, argument)) return true;
    Message::Warning("scene event: \"" + target->name() + "\" has no component for \"" + method + "\"");
  } catch (const std::exception& e) {
    Message::Warning("scene event: bad argument " + argument.dump() + " for \"" + method + "\": " + e.what());
  }
  return false;
}

}  // namespace GameCore
