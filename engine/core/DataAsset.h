#pragma once
#include "engine/core/Asset.h"

namespace Engine {

class Fields;

// A settings asset stored as a JSON file of named fields (game data, audio settings,
// ad settings). A subclass lists its fields in Describe and registers itself with
// REGISTER_ASSET so files can name it in "type".
class DataAsset : public Asset {
 public:
  virtual void Describe(Fields& fields) {}
};

}  // namespace Engine
