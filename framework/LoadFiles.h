#pragma once
#include <string>

namespace GameCore {

class LoadFiles {
 public:
  // The whole file as UTF-8 text. Throws std::runtime_error naming the file when it
  // cannot be read.
  static std::string LoadJson(const std::string& filePath);
};

}  // namespace GameCore
