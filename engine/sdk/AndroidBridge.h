#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <variant>
#include <vector>

namespace Engine {

class AndroidJavaObject;
using JavaObjectPtr = std::shared_ptr<AndroidJavaObject>;
// A value crossing the bridge: nothing, a flag, an int, a long, a string or an object.
using JavaValue = std::variant<std::monostate, bool, int, std::int64_t, std::string, JavaObjectPtr>;
using JavaArgs = std::vector<JavaValue>;

// A Java object as the bridge hands it out.
class AndroidJavaObject {
 public:
  virtual ~AndroidJavaObject() = default;
  virtual JavaValue Call(const std::string& method, const JavaArgs& args = {}) = 0;
  virtual std::string ToString() const = 0;
};

// A Java class by name: static fields and methods. On machines without Android, the
// classes the game uses are answered by local objects (the player's activity and the
// in-house analytics SDK, which records what it is told); any other class is not found
// and its calls do nothing.
class AndroidJavaClass {
 public:
  explicit AndroidJavaClass(std::string className);

  bool found() const { return static_cast<bool>(impl_); }
  JavaValue GetStatic(const std::string& field);
  void SetStatic(const std::string& field, const JavaValue& value);
  JavaValue CallStatic(const std::string& method, const JavaArgs& args = {});

  // What a local class does with the calls made to it.
  class Impl {
   public:
    virtual ~Impl() = default;
    virtual JavaValue GetStatic(const std::string& field) = 0;
    virtual void SetStatic(const std::string& field, const JavaValue& value) = 0;
    virtual JavaValue CallStatic(const std::string& method, const JavaArgs& args) = 0;
  };
  // Puts a local class in place (tests); null removes it.
  static void Register(const std::string& className, std::shared_ptr<Impl> impl);
  static std::shared_ptr<Impl> Lookup(const std::string& className);

 private:
  std::string name_;
  std::shared_ptr<Impl> impl_;
};

// The local stand-in of the in-house analytics SDK's class. It keeps every static call
// in order, and writes each completed message (CreateMsg ... CompleteMsg) as a line of
// the analytics log with back end "KyteSDK" and event "message".
class LocalKyteSdk final : public AndroidJavaClass::Impl {
 public:
  static constexpr const char* kClassName = "com.tessaline.kyteinit.KyteSDKInit";
  static constexpr const char* kBackend = "KyteSDK";

  struct Call {
    std::string method;
    JavaArgs args;
  };

  JavaValue GetStatic(const std::string& field) override;
  void SetStatic(const std::string& field, const JavaValue& value) override;
  JavaValue CallStatic(const std::string& method, const JavaArgs& args) override;

  std::vector<Call> calls() const;
  // The stand-in the bridge answers with now, or null.
  static std::shared_ptr<LocalKyteSdk> Current();

 private:
  mutable std::mutex mutex_;
  std::map<std::string, JavaValue> statics_;
  std::vector<Call> calls_;
  std::vector<std::pair<std::string, JavaValue>> message_;
  bool open_ = false;
};

std::string ToString(const JavaValue& value);

}  // namespace Engine
