/*
 * Answers Java calls without a Java VM, by mapping class names to C++ implementations in a
 * registry guarded by a mutex. An AndroidJavaClass finds its implementation once, when
 * constructed, and forwards static calls and fields to it; with none registered, reads and calls
 * give a default JavaValue and writes do nothing. LocalKyteSdk builds a message over several
 * static calls: CreateMsg opens it, SetMsg, SetMsgInt and PostMsg add to it, and CompleteMsg
 * closes it and sends it to AnalyticsLog.
 */
#include "engine/sdk/AndroidBridge.h"

#include <nlohmann/json.hpp>

#include "engine/sdk/AnalyticsLog.h"

namespace Engine {

namespace {

// The desktop's answer to the player's activity and its application.
class LocalApplication final : public AndroidJavaObject {
 public:
  JavaValue Call(const std::string&, const JavaArgs&) override { return {}; }
  std::string ToString() const override { return "android.app.Application@local"; }
};

class LocalActivity final : public AndroidJavaObject {
 public:
  JavaValue Call(const std::string& method, const JavaArgs&) override {
    // A new object each time, so two calls do not return the same pointer.
    if (method == "getApplication") return JavaObjectPtr(std::make_shared<LocalApplication>());
    return {};
  }
  std::string ToString() const override { return "com.unity3d.player.UnityPlayerActivity@local"; }
};

class LocalUnityPlayer final : public AndroidJavaClass::Impl {
 public:
  JavaValue GetStatic(const std::string& field) override {
    if (field == "currentActivity") return JavaObjectPtr(std::make_shared<LocalActivity>());
    return {};
  }
  void SetStatic(const std::string&, const JavaValue&) override {}
  JavaValue CallStatic(const std::string&, const JavaArgs&) override { return {}; }
};

struct Registry {
  std::mutex mutex;
  std::map<std::string, std::shared_ptr<AndroidJavaClass::Impl>> classes;
  // The classes known from the start; Register can replace or remove them.
  Registry() {
    classes["com.unity3d.player.UnityPlayer"] = std::make_shared<LocalUnityPlayer>();
    classes[LocalKyteSdk::kClassName] = std::make_shared<LocalKyteSdk>();
  }
};

Registry& GetRegistry() {
  static Registry registry;
  return registry;
}

// Booleans and numbers keep their JSON type instead of becoming text. An object is written as its
// ToString() text, so a null object pointer gives the string "null", while a value of no listed
// type gives a JSON null.
nlohmann::ordered_json ToJson(const JavaValue& value) {
  if (std::holds_alternative<bool>(value)) return std::get<bool>(value);
  if (std::holds_alternative<int>(value)) return std::get<int>(value);
  if (std::holds_alternative<std::int64_t>(value)) return std::get<std::int64_t>(value);
  if (std::holds_alternative<std::string>(value)) return std::get<std::string>(value);
  if (std::holds_alternative<JavaObjectPtr>(value)) return ToString(value);
  return nullptr;
}

}  // namespace

std::string ToString(const JavaValue& value) {
  if (std::holds_alternative<bool>(value)) return std::get<bool>(value) ? "true" : "false";
  if (std::holds_alternative<int>(value)) return std::to_string(std::get<int>(value));
  if (std::holds_alternative<std::int64_t>(value)) return std::to_string(std::get<std::int64_t>(value));
  if (std::holds_alternative<std::string>(value)) return std::get<std::string>(value);
  // A null object pointer fails the second test and falls through to "null".
  if (auto* object = std::get_if<JavaObjectPtr>(&value); object && *object) return (*object)->ToString();
  return "null";
}

// The lookup reads name_, as className has been moved from by then, so name_ must stay declared
// before impl_. A later Register does not affect this object, which keeps the implementation it
// found.
AndroidJavaClass::AndroidJavaClass(std::string className) : name_(std::move(className)), impl_(Lookup(name_)) {}

JavaValue AndroidJavaClass::GetStatic(const std::string& field) { return impl_ ? impl_->GetStatic(field) : JavaValue{}; }

void AndroidJavaClass::SetStatic(const std::string& field, const JavaValue& value) {
  if (impl_) impl_->SetStatic(field, value);
}

JavaValue AndroidJavaClass::CallStatic(const std::string& method, const JavaArgs& args) {
  return impl_ ? impl_->CallStatic(method, args) : JavaValue{};
}

// A null impl removes the class.
void AndroidJavaClass::Register(const std::string& className, std::shared_ptr<Impl> impl) {
  Registry& registry = GetRegistry();
  std::lock_guard<std::mutex> lock(registry.mutex);
  if (impl)
    registry.classes[className] = std::move(impl);
  else
    registry.classes.erase(className);
}

// The shared pointer is copied under the lock, so the implementation outlives its removal from the
// registry while a caller still holds it.
std::shared_ptr<AndroidJavaClass::Impl> AndroidJavaClass::Lookup(const std::string& className) {
  Registry& registry = GetRegistry();
  std::lock_guard<std::mutex> lock(registry.mutex);
  auto it = registry.classes.find(className);
  return it == registry.classes.end() ? nullptr : it->second;
}

// Null when the name is not registered, or is registered with another kind of implementation.
std::shared_ptr<LocalKyteSdk> LocalKyteSdk::Current() {
  return std::dynamic_pointer_cast<LocalKyteSdk>(AndroidJavaClass::Lookup(kClassName));
}

JavaValue LocalKyteSdk::GetStatic(const std::string& field) {
  std::lock_guard<std::mutex> lock(mutex_);
  auto it = statics_.find(field);
  return it == statics_.end() ? JavaValue{} : it->second;
}

void LocalKyteSdk::SetStatic(const std::string& field, const JavaValue& value) {
  std::lock_guard<std::mutex> lock(mutex_);
  statics_[field] = value;
}

// CreateMsg, SetMsg("mode", "hard"), SetMsgInt("level", 3), PostMsg("game", "start") and
// CompleteMsg log {"mode":"hard","level":3,"event":"game/start"}. Field and completion calls
// outside an open message, or field calls without exactly two arguments, change no message but are
// still recorded in calls_.
JavaValue LocalKyteSdk::CallStatic(const std::string& method, const JavaArgs& args) {
  // Stays null unless this call completes a message, which is what the test after the locked block
  // relies on.
  nlohmann::ordered_json line;
  {
    // Released before the log is written, so other threads do not wait on the file.
    std::lock_guard<std::mutex> lock(mutex_);
    calls_.push_back({method, args});
    if (method == "CreateMsg") {
      // A message still open is dropped, not logged.
      message_.clear();
      open_ = true;
    } else if ((method == "SetMsg" || method == "SetMsgInt") && args.size() == 2 && open_) {
      message_.emplace_back(ToString(args[0]), args[1]);
    } else if (method == "PostMsg" && args.size() == 2 && open_) {
      message_.emplace_back("#event", JavaValue(ToString(args[0]) + "/" + ToString(args[1])));
    } else if (method == "CompleteMsg" && open_) {
      open_ = false;
      // Made an object even when no field was set, so an empty message is still logged.
      line = nlohmann::ordered_json::object();
      // A repeated key keeps its last value. A field named "event" shares its key with the posted
      // event, so the later of the two wins.
      for (auto& [key, value] : message_) line[key == "#event" ? "event" : key] = ToJson(value);
    }
  }
  if (!line.is_null()) AnalyticsLog::Append(kBackend, "message", line);
  return {};
}

// Returns a copy, so the caller can go through it while further calls are being recorded.
std::vector<LocalKyteSdk::Call> LocalKyteSdk::calls() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return calls_;
}

}  // namespace Engine
