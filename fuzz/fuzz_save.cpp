// The save file: the profile loads it as start-up does, and what it then writes must
// read back as the same record.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "config/GameDataManager.h"
#include "engine/core/Resources.h"
#include "engine/core/Runtime.h"
#include "engine/storage/AtomicFile.h"
#include "engine/storage/DataFolder.h"
#include "fuzz/FuzzSupport.h"
#include "game/Profile.h"
#include "game/UserData.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool ready = [] {
    FuzzSupport::Quiet();
    Engine::Resources::SetRoot(TUMBLEROAD_SOURCE_ASSETS);
    GameCode::GameDataManager::GetInstance()->Init();
    std::filesystem::create_directories(FuzzSupport::Scratch() / "data");
    Engine::DataFolder::Set(FuzzSupport::Scratch() / "data");
    return true;
  }();
  (void)ready;
  const std::filesystem::path folder = FuzzSupport::Scratch() / "data";
  for (const auto& entry : std::filesystem::directory_iterator(folder)) std::filesystem::remove_all(entry.path());
  FuzzSupport::Write("data/user.dat", std::string_view(reinterpret_cast<const char*>(data), size));

  GameCode::Profile profile;
  profile.SaveData();
  auto text = Engine::AtomicFile::ReadAll(folder / "user.dat");
  if (!text) std::abort();
  auto back = GameCode::UserData::FromJson(*text);
  // The writer's own output always reads back, as the same record.
  if (!back || back->ToJson() != profile.userData().ToJson()) std::abort();
  return 0;
}
