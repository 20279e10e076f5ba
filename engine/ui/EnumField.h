#pragma once
#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/core/Fields.h"

namespace Engine {

// UI enums in files may be written by name ("MiddleCenter") or by number; copies write
// the name. A type opts in with TR_NAMED_ENUM next to its declaration.
template <class E>
struct EnumNames;

template <class E>
struct NamedEnumCodec {
  static void Read(const nlohmann::json& j, E& v, FieldContext&) {
    const auto& names = EnumNames<E>::names;
    constexpr std::size_t count = std::size(EnumNames<E>::names);
    if (j.is_string()) {
      const std::string text = j.get<std::string>();
      for (std::size_t i = 0; i < count; ++i)
        if (names[i] == text) {
          v = static_cast<E>(i);
          return;
        }
      throw std::runtime_error("unknown value \"" + text + "\"");
    }
    long long n = j.get<long long>();
    if (n < 0 || n >= static_cast<long long>(count)) throw std::runtime_error("value out of range");
    v = static_cast<E>(n);
  }
  static void Write(nlohmann::json& j, const E& v, FieldContext&) {
    auto i = static_cast<std::size_t>(v);
    if (i < std::size(EnumNames<E>::names)) {
      j = std::string(EnumNames<E>::names[i]);
    } else {
      j = static_cast<long long>(i);
    }
  }
};

}  // namespace Engine

// Use inside namespace Engine; the names follow the enum's values 0, 1, 2, ...
#define TR_NAMED_ENUM(Type, ...)                                    \
  template <>                                                       \
  struct EnumNames<Type> {                                          \
    static constexpr std::string_view names[] = {__VA_ARGS__};      \
  };                                                                \
  template <>                                                       \
  struct FieldCodec<Type> : NamedEnumCodec<Type> {}
