#pragma once
#include <stdexcept>
#include <string>

namespace GameCode {

// A design table that cannot be used: missing, malformed, or with duplicate or missing
// ids. It stops start-up, and its message is what the player and the designer see.
class ConfigException : public std::runtime_error {
 public:
  explicit ConfigException(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace GameCode
