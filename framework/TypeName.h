#pragma once
#include <string>
#include <typeindex>
#include <typeinfo>

namespace GameCore {

// Type names as the game writes them: namespaces joined with dots ("GameCore.IdleState").
std::string FullTypeName(const std::type_info& type);
std::string FullTypeName(std::type_index type);
// The name without its namespaces ("IdleState").
std::string ShortTypeName(const std::type_info& type);

template <class T>
std::string FullTypeName() {
  return FullTypeName(typeid(T));
}
template <class T>
std::string ShortTypeName() {
  return ShortTypeName(typeid(T));
}

// The dynamic type of an object, seen through a reference to one of its bases.
template <class T>
std::string FullTypeName(const T& object) {
  return FullTypeName(typeid(object));
}
template <class T>
std::string ShortTypeName(const T& object) {
  return ShortTypeName(typeid(object));
}

}  // namespace GameCore
