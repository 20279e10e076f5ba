#pragma once
#include <cstring>
#include <functional>
#include <limits>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Asset.h"
#include "engine/core/Color.h"
#include "engine/core/Rect.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"

namespace Engine {

class GameObject;
class Component;

// What a Fields pass needs beyond the values: where references point.
class FieldContext {
 public:
  virtual ~FieldContext() = default;
  // Reading: remembers a reference to resolve once every object of the file exists.
  virtual void DeferReference(std::string path, std::function<void(GameObject*)> assign) = 0;
  // Writing: how to name an object that a field refers to.
  virtual nlohmann::json NameReference(const Object* target) = 0;
  // Where the values come from, for messages.
  virtual std::string Source() const = 0;
  // Whether numbers read must lie within the world bounds (scene and template files).
  virtual bool ChecksWorldBounds() const { return false; }
};

// A position, size or force read from a file that lies far outside any level: at such
// magnitudes a float cannot tell nearby points apart and the physics engine aborts. The
// object that holds it is reported and left out.
class OutOfWorldBounds : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Metres (or pixels, for UI): a level is a few hundred metres long, a canvas 1920 wide.
inline constexpr double kWorldBound = 1e5;

template <class T>
void CheckWorldBounds(std::string_view key, const T& value) {
  auto check = [key](double v) {
    if (!(v >= -kWorldBound && v <= kWorldBound)) {
      throw OutOfWorldBounds("\"" + std::string(key) + "\" = " + std::to_string(v) + " is outside the world bounds (+-" +
                             std::to_string(static_cast<long long>(kWorldBound)) + ")");
    }
  };
  if constexpr (std::is_floating_point_v<T>) {
    check(value);
  } else if constexpr (std::is_same_v<T, Vector2>) {
    check(value.x);
    check(value.y);
  } else if constexpr (std::is_same_v<T, Vector3>) {
    check(value.x);
    check(value.y);
    check(value.z);
  } else if constexpr (std::is_same_v<T, Rect>) {
    check(value.x);
    check(value.y);
    check(value.width);
    check(value.height);
  } else if constexpr (requires { value.begin(); value.end(); } && !std::is_same_v<T, std::string>) {
    for (const auto& item : value) CheckWorldBounds(key, item);
  }
}

// Asset loading for fields, without core depending on the resource cache's users.
Asset* LoadAssetForField(const std::type_info& type, const std::string& path);

template <class T, class = void>
struct FieldCodec;

template <class T>
inline constexpr bool kPlainField = std::is_arithmetic_v<T> || std::is_same_v<T, Vector2> ||
                                    std::is_same_v<T, Vector3> || std::is_same_v<T, Rect> || std::is_same_v<T, Color>;

// A component's fields on their way from an object to its copy. Values that come back
// from their file form exactly as they went in (numbers, vectors, colours, strings) are
// kept as they are; the rest in their file form, for their codec to read as from a file.
// A field read as another type than it was written goes through the file form too.
class FieldTape {
 public:
  template <class T>
  void Put(std::string_view name, const T& value, FieldContext& context) {
    Entry& e = Slot(name);
    e.type = &typeid(T);
    if constexpr (kPlainField<T>) {
      static_assert(sizeof(T) <= sizeof(e.plain));
      std::memcpy(e.plain, &value, sizeof(T));
      e.toJson = &PlainToJson<T>;
    } else if constexpr (std::is_same_v<T, std::string>) {
      e.text = value;
      e.toJson = &TextToJson;
    } else {
      FieldCodec<T>::Write(e.value, value, context);
    }
  }
  bool Has(std::string_view name) const { return Find(name) != nullptr; }
  // False when no field of that name was written; throws as the field's codec throws.
  template <class T>
  bool Take(std::string_view name, T& value, FieldContext& context) {
    const Entry* e = Find(name);
    if (!e) return false;
    if (*e->type == typeid(T)) {
      if constexpr (kPlainField<T>) {
        std::memcpy(&value, e->plain, sizeof(T));
        return true;
      } else if constexpr (std::is_same_v<T, std::string>) {
        value = e->text;
        return true;
      }
    }
    if (e->toJson) {
      nlohmann::json j;
      e->toJson(*e, j);
      FieldCodec<T>::Read(j, value, context);
    } else {
      FieldCodec<T>::Read(e->value, value, context);
    }
    return true;
  }
  // Reading starts again from the first field written.
  void Rewind() const { cursor_ = 0; }

 private:
  struct Entry {
    std::string name;
    const std::type_info* type = nullptr;
    alignas(16) unsigned char plain[16] = {};
    std::string text;
    nlohmann::json value;
    void (*toJson)(const Entry&, nlohmann::json&) = nullptr;
  };
  static FieldContext& NoContext();
  template <class T>
  static void PlainToJson(const Entry& e, nlohmann::json& j) {
    T value;
    std::memcpy(&value, e.plain, sizeof(T));
    FieldCodec<T>::Write(j, value, NoContext());
  }
  static void TextToJson(const Entry& e, nlohmann::json& j) { j = e.text; }
  // A name written again replaces its value, as a key of a file object would.
  Entry& Slot(std::string_view name) {
    for (Entry& e : entries_)
      if (e.name == name) {
        e = Entry{};
        e.name.assign(name);
        return e;
      }
    Entry& e = entries_.emplace_back();
    e.name.assign(name);
    return e;
  }
  // Fields are mostly read in the order they were written.
  const Entry* Find(std::string_view name) const {
    if (cursor_ < entries_.size() && entries_[cursor_].name == name) return &entries_[cursor_++];
    for (size_t i = 0; i < entries_.size(); ++i)
      if (entries_[i].name == name) {
        cursor_ = i + 1;
        return &entries_[i];
      }
    return nullptr;
  }
  std::vector<Entry> entries_;
  mutable size_t cursor_ = 0;
};

// Reads or writes a component's fields by name. Components list their fields in
// Describe; the same list serves scene files, templates and copies.
class Fields {
 public:
  enum class Mode { Read, Write };

  Fields(Mode mode, nlohmann::json& data, FieldContext& context)
      : mode_(mode), in_(&data), out_(&data), context_(context) {}
  // Reading only: the values stay where they are (a parsed file, a copy's data).
  Fields(const nlohmann::json& data, FieldContext& context)
      : mode_(Mode::Read), in_(&data), out_(nullptr), context_(context) {}
  // Writing into a tape, or reading from one: a copy made without the file form.
  Fields(Mode mode, FieldTape& tape, FieldContext& context);

  bool reading() const { return mode_ == Mode::Read; }
  bool writing() const { return mode_ == Mode::Write; }
  FieldContext& context() { return context_; }
  // The values read, or written so far (nothing, with a tape).
  const nlohmann::json& data() const { return *in_; }
  // Whether the values read hold a field of that name.
  bool has(std::string_view name) const { return tape_ ? tape_->Has(name) : in_->contains(name); }

  template <class T>
  Fields& operator()(std::string_view name, T& value) {
    if (tape_) return Tape(name, value);
    if (mode_ == Mode::Write) {
      FieldCodec<T>::Write((*out_)[std::string(name)], value, context_);
      return *this;
    }
    // Looked up by the name as it is: no key string is made per field.
    auto it = in_->find(name);
    if (it == in_->end()) return *this;
    try {
      FieldCodec<T>::Read(*it, value, context_);
      if (context_.ChecksWorldBounds()) CheckWorldBounds(name, value);
    } catch (const OutOfWorldBounds&) {
      throw;
    } catch (const std::exception& e) {
      Warn(std::string(name), e.what());
    }
    return *this;
  }

 private:
  template <class T>
  Fields& Tape(std::string_view name, T& value) {
    if (mode_ == Mode::Write) {
      tape_->Put(name, value, context_);
      return *this;
    }
    try {
      if (tape_->Take(name, value, context_) && context_.ChecksWorldBounds()) CheckWorldBounds(name, value);
    } catch (const OutOfWorldBounds&) {
      throw;
    } catch (const std::exception& e) {
      Warn(std::string(name), e.what());
    }
    return *this;
  }
  void Warn(const std::string& key, const char* what);
  Mode mode_;
  const nlohmann::json* in_;
  nlohmann::json* out_;
  FieldTape* tape_ = nullptr;
  FieldContext& context_;
};

// ---- codecs ----

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_arithmetic_v<T>>> {
  static void Read(const nlohmann::json& j, T& v, FieldContext&) {
    if constexpr (std::is_same_v<T, bool>) {
      v = j.is_boolean() ? j.get<bool>() : j.get<double>() != 0;
    } else if constexpr (std::is_integral_v<T>) {
      v = ReadInteger(j);
    } else {
      v = j.get<T>();
    }
  }
  // A number the type cannot hold is refused rather than wrapped (or, from a float, undefined).
  static T ReadInteger(const nlohmann::json& j) {
    using Limits = std::numeric_limits<T>;
    bool fits = true;
    if (j.is_number_float()) {
      const double d = j.get<double>();
      // Truncation toward zero keeps (min - 1, max + 1) inside the type; NaN fails both.
      fits = d > static_cast<double>(Limits::min()) - 1.0 && d < static_cast<double>(Limits::max()) + 1.0;
    } else if (j.is_number_unsigned()) {
      fits = j.get<unsigned long long>() <= static_cast<unsigned long long>(Limits::max());
    } else if (j.is_number_integer()) {
      const long long n = j.get<long long>();
      if constexpr (Limits::is_signed) {
        fits = n >= static_cast<long long>(Limits::min()) && n <= static_cast<long long>(Limits::max());
      } else {
        fits = n >= 0 && static_cast<unsigned long long>(n) <= static_cast<unsigned long long>(Limits::max());
      }
    }
    if (!fits) throw std::out_of_range("number " + j.dump() + " does not fit the field");
    return j.get<T>();
  }
  static void Write(nlohmann::json& j, const T& v, FieldContext&) { j = v; }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_enum_v<T>>> {
  static void Read(const nlohmann::json& j, T& v, FieldContext&) { v = static_cast<T>(j.get<long long>()); }
  static void Write(nlohmann::json& j, const T& v, FieldContext&) { j = static_cast<long long>(v); }
};

template <>
struct FieldCodec<std::string> {
  static void Read(const nlohmann::json& j, std::string& v, FieldContext&) { v = j.get<std::string>(); }
  static void Write(nlohmann::json& j, const std::string& v, FieldContext&) { j = v; }
};

template <>
struct FieldCodec<Vector2> {
  static void Read(const nlohmann::json& j, Vector2& v, FieldContext&) { v = {j.at(0).get<float>(), j.at(1).get<float>()}; }
  static void Write(nlohmann::json& j, const Vector2& v, FieldContext&) { j = {v.x, v.y}; }
};

template <>
struct FieldCodec<Vector3> {
  static void Read(const nlohmann::json& j, Vector3& v, FieldContext&) {
    v = {j.at(0).get<float>(), j.at(1).get<float>(), j.size() > 2 ? j.at(2).get<float>() : 0.0f};
  }
  static void Write(nlohmann::json& j, const Vector3& v, FieldContext&) { j = {v.x, v.y, v.z}; }
};

template <>
struct FieldCodec<Rect> {
  static void Read(const nlohmann::json& j, Rect& v, FieldContext&) {
    v = {j.at(0).get<float>(), j.at(1).get<float>(), j.at(2).get<float>(), j.at(3).get<float>()};
  }
  static void Write(nlohmann::json& j, const Rect& v, FieldContext&) { j = {v.x, v.y, v.width, v.height}; }
};

// Colours are "#RRGGBB[AA]" or [r, g, b, a] in 0..1.
template <>
struct FieldCodec<Color> {
  static void Read(const nlohmann::json& j, Color& v, FieldContext&);
  static void Write(nlohmann::json& j, const Color& v, FieldContext&);
};

template <class T>
struct FieldCodec<std::vector<T>> {
  static void Read(const nlohmann::json& j, std::vector<T>& v, FieldContext& c) {
    if (!j.is_array()) throw std::runtime_error("expected a list");
    v.clear();
    v.resize(j.size());
    for (size_t i = 0; i < j.size(); ++i) FieldCodec<T>::Read(j[i], v[i], c);
  }
  static void Write(nlohmann::json& j, const std::vector<T>& v, FieldContext& c) {
    j = nlohmann::json::array();
    for (const auto& item : v) {
      nlohmann::json e;
      FieldCodec<T>::Write(e, item, c);
      j.push_back(std::move(e));
    }
  }
};

// A reference: to an asset by resource path, or to an object or component of the
// same file by object path ("Root/Child/Child").
template <class T>
struct FieldCodec<Ref<T>> {
  static void Read(const nlohmann::json& j, Ref<T>& v, FieldContext& c) {
    if (j.is_null()) {
      v = nullptr;
      return;
    }
    std::string path = j.get<std::string>();
    if constexpr (std::is_base_of_v<Asset, T>) {
      v = dynamic_cast<T*>(LoadAssetForField(typeid(T), path));
      if (!v) throw std::runtime_error("no asset \"" + path + "\"");
    } else {
      Ref<T>* slot = &v;
      c.DeferReference(path, [slot](GameObject* target) { *slot = Resolve(target); });
    }
  }
  static void Write(nlohmann::json& j, const Ref<T>& v, FieldContext& c) {
    if (!v) {
      j = nullptr;
    } else if constexpr (std::is_base_of_v<Asset, T>) {
      j = v->path();
    } else {
      j = c.NameReference(v.get());
    }
  }

 private:
  static T* Resolve(GameObject* target);
};

}  // namespace Engine

#include "engine/core/GameObject.h"

namespace Engine {

template <class T>
T* FieldCodec<Ref<T>>::Resolve(GameObject* target) {
  if (!target) return nullptr;
  if constexpr (std::is_same_v<T, GameObject>) {
    return target;
  } else {
    return target->GetComponent<T>();
  }
}

}  // namespace Engine
