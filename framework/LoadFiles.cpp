#include "framework/LoadFiles.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace GameCore {

std::string LoadFiles::LoadJson(const std::string& filePath) {
  // Read-only and unlocked, so a writer elsewhere may keep the file open.
  std::ifstream in(filePath, std::ios::binary);
  std::error_code ec;
  if (!in || std::filesystem::is_directory(filePath, ec)) throw std::runtime_error("cannot open \"" + filePath + "\"");
  std::ostringstream text;
  text << in.rdbuf();
  if (in.bad()) throw std::runtime_error("cannot read \"" + filePath + "\"");
  return text.str();
}

}  // namespace GameCore
