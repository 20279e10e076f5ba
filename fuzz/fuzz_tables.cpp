// The design tables: the input replaces the table whose root key it names first (the
// level table when it names none), then both table readers run as start-up runs them.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "config/ConfigException.h"
#include "config/GameDataManager.h"
#include "config/PlayerCarDataManager.h"
#include "engine/core/Resources.h"
#include "engine/core/Runtime.h"
#include "fuzz/FuzzSupport.h"

namespace {

// Pairs a table's file name, without its extension, with the key that marks an input as meant for
// that table.
struct Table {
  const char* file;
  const char* rootKey;
};

// The first entry doubles as the fallback for inputs that name no key.
constexpr Table kTables[] = {
    {"LevelConfig", "LevelInfos"},
    {"EndlessLevlelConfig", "EndlessInfos"},
    {"BossConfig", "BossLevelCfg"},
    {"MascotGatherRewardConfig", "MascotGatherRewardInfos"},
    {"CarUnlockConfig", "CarUnlockConfig"},
    {"OnlineRewardConfig", "OnlineReward"},
    {"TimingReceiveConfig", "Timings"},
    {"LevelBaoxiang", "LevelBaoxiang"},
    {"AllPlayerDataConfig", "AllPlayerCarData"},
};

// Picks the table whose quoted root key stands earliest in the text. An absent key is found at
// npos, the largest size, so it never passes the comparison. With {"Timings":[],
// "BossLevelCfg":{}} the boss table is chosen first at 15, then the timing table replaces it at 1.
const Table& TableOf(std::string_view text) {
  const Table* chosen = &kTables[0];
  std::size_t first = std::string_view::npos;
  for (const Table& table : kTables) {
    std::size_t at = text.find(std::string("\"") + table.rootKey + "\"");
    if (at < first) {
      first = at;
      chosen = &table;
    }
  }
  return *chosen;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Set-up runs once per process; later inputs reuse the copied assets, so each run has to leave
  // them as it found them.
  static const bool ready = [] {
    FuzzSupport::Quiet();
    std::filesystem::create_directories(FuzzSupport::Scratch() / "assets");
    std::filesystem::copy(std::filesystem::path(TUMBLEROAD_SOURCE_ASSETS) / "Config",
                          FuzzSupport::Scratch() / "assets/Config", std::filesystem::copy_options::recursive);
    std::filesystem::copy(std::filesystem::path(TUMBLEROAD_SOURCE_ASSETS) / "ResConfig.json",
                          FuzzSupport::Scratch() / "assets/ResConfig.json");
    return true;
  }();
  (void)ready;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const Table& table = TableOf(text);
  const std::filesystem::path file = FuzzSupport::Scratch() / "assets/Config/Json" / (std::string(table.file) + ".json");
  const std::filesystem::path original = std::filesystem::path(TUMBLEROAD_SOURCE_ASSETS) / "Config/Json" /
                                         (std::string(table.file) + ".json");
  Engine::Runtime::Reset();
  Engine::Resources::SetRoot(FuzzSupport::Scratch() / "assets");
  FuzzSupport::Write("assets/Config/Json/" + std::string(table.file) + ".json", text);
  // Drops any instance left over, so the one requested below is made after the input is in place.
  GameCode::GameDataManager::DestroyInstance();
  // A ConfigException counts as a proper refusal of a bad table. Any other exception leaves the
  // function and ends the run as a finding.
  try {
    GameCode::GameDataManager::GetInstance()->Init();
    GameCode::PlayerCarDataManager cars;
    // What the game asks of valid tables must then work.
    for (const auto& [id, car] : GameCode::GameDataManager::GetInstance()->AllCarUnlockDict()) (void)car;
    // Reached only if both readers accepted their tables; index 0 is asked for whatever the input
    // held.
    cars.Get_Engine_CurLevelAndNextLevelData(0);
    cars.Get_Hp(0);
  } catch (const GameCode::ConfigException&) {
  }
  GameCode::GameDataManager::DestroyInstance();
  // Puts the shipped table back, because the next input may replace a different one and should
  // meet only a single altered file.
  std::filesystem::copy_file(original, file, std::filesystem::copy_options::overwrite_existing);
  return 0;
}
