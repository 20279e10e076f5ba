#include "framework/TypeName.h"

#include <cxxabi.h>

#include <cstdlib>

namespace GameCore {

std::string FullTypeName(const std::type_info& type) {
  int status = 0;
  char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
  std::string name = status == 0 && demangled ? demangled : type.name();
  std::free(demangled);
  for (size_t pos = name.find("::"); pos != std::string::npos; pos = name.find("::", pos + 1))
    name.replace(pos, 2, ".");
  return name;
}

std::string ShortTypeName(const std::type_info& type) {
  std::string full = FullTypeName(type);
  // The last dot outside template arguments: "A.Box<B.C>" is "Box<B.C>".
  int depth = 0;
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
