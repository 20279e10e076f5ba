// Scene files through the scene builder, then a few frames of the engine (physics
// included) over what was built.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/core/Resources.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool ready = [] {
    FuzzSupport::Quiet();
    // The game's assets, so templates, sprites and materials that a scene names exist.
    std::filesystem::copy(TUMBLEROAD_SOURCE_ASSETS, FuzzSupport::Scratch() / "assets",
                          std::filesystem::copy_options::recursive);
    FuzzSupport::Write("assets/Scenes/BuildSettings.json", R"({"scenes": ["Scenes/Fuzz"]})");
    return true;
  }();
  (void)ready;
  Engine::Runtime::Reset();
  Engine::Resources::SetRoot(FuzzSupport::Scratch() / "assets");
  FuzzSupport::Write("assets/Scenes/Fuzz.json",
                     std::string_view(reinterpret_cast<const char*>(data), size));
  if (Engine::SceneManager::LoadScene("Fuzz")) {
    for (int frame = 0; frame < 3; ++frame) Engine::Tick(1.0f / 60.0f);
  }
  // Ends the run as the game does before it exits: a runtime still alive when the
  // program's statics are destroyed would outlive what it uses.
  Engine::Runtime::Reset();
  return 0;
}
