/*
 * Produces readable type names from run-time type information by demangling them and writing dots
 * for the scope separators; the short form is cut from the full one.
 */
#include "framework/TypeName.h"

#include <cxxabi.h>

#include <cstdlib>

namespace GameCore {

namespace {

std::string Dotted(const char* mangled) {
  int status = 0;
  char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
  // When demangling fails the mangled name is used as it is, and freeing the null result does
  // nothing.
  const std::string raw = status == 0 && demangled ? demangled : mangled;
  std::free(demangled);
  std::string name;
  name.reserve(raw.size());
  for (size_t i = 0; i < raw.size(); ++i) {
    if (raw.compare(i, 2, "::") == 0) {
      name += '.';
      ++i;
    } else {
      name += raw[i];
    }
  }
  return name;
}

}  // namespace

std::string FullTypeName(const std::type_info& type) { return Dotted(type.name()); }
std::string FullTypeName(std::type_index type) { return Dotted(type.name()); }

std::string ShortTypeName(const std::type_info& type) {
  std::string full = FullTypeName(type);
  // The last dot outside template arguments: "A.Box<B.C>" is "Box<B.C>".
  int depth = 0;
  // Going backwards, a closing bracket is met before its opening one, so depth stays above zero
  // inside template arguments.
  for (size_t i = full.size(); i-- > 0;) {
    char c = full[i];
    if (c == '>')
      ++depth;
    else if (c == '<')
      --depth;
    else if (c == '.' && depth == 0)
      return full.substr(i + 1);
  }
  return full;
}

}  // namespace GameCore
