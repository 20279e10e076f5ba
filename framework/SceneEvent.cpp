#include "framework/SceneEvent.h"

#include <stdexcept>

#include "framework/Message.h"
#include "framework/SceneEventMethods.h"

namespace GameCore {

void SceneEvent::Invoke() {
  if (!calls.empty()) {
    // Copied first: a call may change the list it came from. The copy goes into storage
    // kept per depth of nested invokes, so an event raised every frame allocates nothing.
    static thread_local std::vector<std::vector<PersistentCall>> copies;
    static thread_local size_t depth = 0;
    if (copies.size() <= depth) copies.resize(depth + 1);
    const size_t mine = depth++;
    struct Leave {
      size_t& depth;
      ~Leave() { --depth; }
    } leave{depth};
    copies[mine].assign(calls.begin(), calls.end());
    // Indexed, as a nested invoke may grow the list of lists.
    for (size_t i = 0; i < copies[mine].size(); ++i) {
      const PersistentCall& call = copies[mine][i];
      SceneEventMethods::Call(call.target.get(), call.method, call.argument);
    }
  }
  listeners_();
}

void SceneEvent::ReadCalls(const nlohmann::json& j, SceneEvent& event, Engine::FieldContext& context) {
  // Checked whole before anything changes, so a broken list leaves the event as it was.
  if (!j.is_array()) throw std::runtime_error("expected a list of calls");
  for (const auto& entry : j) {
    if (!entry.is_object() || !entry.contains("target") || !entry["target"].is_string() || !entry.contains("method") ||
        !entry["method"].is_string())
      throw std::runtime_error("a call needs a \"target\" and a \"method\": " + entry.dump());
  }
  event.calls.clear();
  event.calls.reserve(j.size());
  for (const auto& entry : j) {
    PersistentCall call;
    call.method = entry["method"].get<std::string>();
    if (!SceneEventMethods::Has(call.method))
      Message::Warning(context.Source() + ": no scene event method \"" + call.method + "\"");
    call.argument = entry.value("argument", nlohmann::json());
    event.calls.push_back(std::move(call));
  }
  // The list is complete, so the slots stay put until the references resolve.
  for (size_t i = 0; i < j.size(); ++i) {
    Engine::Ref<Engine::GameObject>* slot = &event.calls[i].target;
    context.DeferReference(j[i]["target"].get<std::string>(), [slot](Engine::GameObject* found) { *slot = found; });
  }
}

void SceneEvent::WriteCalls(nlohmann::json& j, const SceneEvent& event, Engine::FieldContext& context) {
  j = nlohmann::json::array();
  for (const auto& call : event.calls) {
    nlohmann::json entry;
    entry["target"] = call.target ? context.NameReference(call.target.get()) : nlohmann::json();
    entry["method"] = call.method;
    if (!call.argument.is_null()) entry["argument"] = call.argument;
    j.push_back(std::move(entry));
  }
}

}  // namespace GameCore
