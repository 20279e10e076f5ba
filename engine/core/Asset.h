#pragma once
#include <string>

#include "engine/core/Object.h"

namespace Engine {

// Something loaded from the asset folder by resource path (no extension). Assets live
// in the resource cache for the whole run.
class Asset : public Object {
 public:
  const std::string& path() const { return path_; }
  void SetPath(std::string path) { path_ = std::move(path); }

 private:
  std::string path_;
};

// A text resource: design tables, settings.
class TextAsset final : public Asset {
 public:
  explicit TextAsset(std::string text) : text_(std::move(text)) {}
  const std::string& text() const { return text_; }

 private:
  std::string text_;
};

}  // namespace Engine
