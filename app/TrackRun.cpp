/*
 * Drives one run of the player's car frame by frame and gathers what came of it. The static
 * functions check and queue a chosen level around the game's start; Begin then fixes the pedal
 * source, the car and the recording. For each frame BeforeFrame turns the pedals into key events
 * and AfterFrame reads the car and the level back into the result, flip and distance fields that
 * Outcome reports. Level, track, monster and map are looked up on demand, so the same code serves
 * the test track, levels and endless maps. Retry starts the next run of a soak, and End writes the
 * recorded tape.
 */
#include "app/TrackRun.h"

#include <filesystem>

#include "creatures/MascotController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/physics/Rigidbody2D.h"
#include "framework/StateMachine.h"
#include "game/Game.h"
#include "game/GameManager.h"
#include "game/Init.h"
#include "level/EndlessMapController.h"
#include "level/LevelController.h"
#include "level/LevelManager.h"
#include "screens/UIPanel_Battle.h"
#include "screens/UIPanel_EnelessSettle.h"
#include "tutorial/BaseGuid.h"
#include "tutorial/GuidanceManager.h"
#include "ui/GameUIManager.h"
#include "creatures/MonsterControll.h"
#include "vehicle/CarStunt_NitrogenState.h"
#include "vehicle/PlayerCarController.h"
#include "vehicle/PlayerCarHarmController.h"
#include "vehicle/PlayerCarInfo.h"
#include "vehicle/PlayerCarStateController.h"
#include "vehicle/PlayerCarStuntController.h"
#include "vehicle/PlayerManager.h"
#include "vehicle/TestTrackController.h"

// A missing or malformed table counts as no cars, which makes Begin refuse every car id.
int TrackRun::CarCount() {
  const nlohmann::json* table = Engine::Resources::LoadJson("Config/Json/AllPlayerDataConfig");
  if (!table || !table->is_object() || !table->contains("AllPlayerCarData") || !(*table)["AllPlayerCarData"].is_array())
    return 0;
  return static_cast<int>((*table)["AllPlayerCarData"].size());
}

namespace {

// The rows of a design table's list, or null when the table is missing or broken.
const nlohmann::json* TableRows(const char* path, const char* list) {
  const nlohmann::json* table = Engine::Resources::LoadJson(path);
  if (!table || !table->is_object() || !table->contains(list) || !(*table)[list].is_array()) return nullptr;
  // This points into the loaded table and is not a copy.
  return &(*table)[list];
}

// The scene name of row `index` of a level table, or "" without one.
std::string SceneOfRow(const nlohmann::json& rows, int index) {
  // Rows are matched by their LevelID and not by their place in the list, so a reordered table
  // still finds the right scene. Rows without a LevelID read as -1, which no checked level number
  // can ask for.
  for (const nlohmann::json& row : rows)
    if (row.is_object() && row.value("LevelID", -1) == index && row.contains("LevelName") && row["LevelName"].is_string())
      return row["LevelName"].get<std::string>();
  return "";
}

}  // namespace

// Checks the number against the table's size first and then asks whether the scene it names is in
// the build list, since a table may list levels whose scenes are not built. With neither option
// set there is nothing to check and it succeeds.
bool TrackRun::CheckLevel(const Options& options, std::string* error) {
  if (options.level && options.endless) {
    *error = "--level and --endless both pick what to play; give one of them";
    return false;
  }
  if (options.level) {
    const nlohmann::json* rows = TableRows("Config/Json/LevelConfig", "LevelInfos");
    const int count = rows ? static_cast<int>(rows->size()) : 0;
    if (*options.level < 1 || *options.level > count) {
      *error = "--level takes a level from 1 to " + std::to_string(count) + ", not " + std::to_string(*options.level);
      return false;
    }
    // rows cannot be null here: a missing table gives a count of 0, and the range check above then
    // refuses every number. The player's level 1 is LevelID 0, hence the minus one.
    const std::string scene = SceneOfRow(*rows, *options.level - 1);
    if (scene.empty() || Engine::SceneManager::BuildIndexOf(scene) < 0) {
      *error = "level " + std::to_string(*options.level) + " has no scene " + (scene.empty() ? "" : "\"" + scene + "\" ") +
               "in the build list yet";
      return false;
    }
  }
  if (options.endless) {
    const nlohmann::json* rows = TableRows("Config/Json/EndlessLevlelConfig", "EndlessInfos");
    const int count = rows ? static_cast<int>(rows->size()) : 0;
    if (*options.endless < 1 || *options.endless > count) {
      *error = "--endless takes an endless map from 1 to " + std::to_string(count) + ", not " +
               std::to_string(*options.endless);
      return false;
    }
    const std::string scene = SceneOfRow(*rows, *options.endless - 1);
    if (scene.empty() || Engine::SceneManager::BuildIndexOf(scene) < 0) {
      *error = "endless map " + std::to_string(*options.endless) + " has no scene " +
               (scene.empty() ? "" : "\"" + scene + "\" ") + "in the build list yet";
      return false;
    }
  }
  return true;
}

// Hands the game's entry point a function to run in place of its usual first step; nothing is
// started yet. The number is not checked here, so CheckLevel has to pass as well. The lambda holds
// the id by value because the options may be gone by the time it runs.
void TrackRun::StartChosenLevel(const Options& options) {
  if (options.level) {
    const int id = *options.level - 1;
    GameCode::Init::SetEnterOverride([id] { GameCore::Game::StartLevel(id); });
  } else if (options.endless) {
    const int id = *options.endless - 1;
    GameCode::Init::SetEnterOverride([id] { GameCore::Game::StartEndLessLevel(id); });
  }
}

// An empty function takes the override away again, for a start that was given up.
void TrackRun::ClearChosenLevel() { GameCode::Init::SetEnterOverride({}); }

GameCode::LevelController* TrackRun::Level() const { return GameCode::LevelController::Instance(); }

// The search flag is set even when no monster turns up, so a level without one pays for the object
// scan once and then returns false at little cost.
bool TrackRun::Chased(const GameCode::PlayerCarController& car) const {
  if (!monsterSearched_) {
    monsterSearched_ = true;
    for (const auto& object : Engine::Runtime::Get().objects())
      if (object && object->IsLive())
        if (auto* monster = object->GetComponent<GameCode::MonsterControll>()) {
          monster_ = monster;
          break;
        }
  }
  GameCode::MonsterControll* monster = monster_.get();
  if (!monster) return false;
  const Engine::Vector3 at = car.transform()->position(), it = monster->transform()->position();
  // Counts as chased from 2 units behind the monster's position to 15 ahead of it. With the
  // monster at x 30, a car at 40 is chased (10) and a car at 50 is not (20).
  return at.x - it.x > -2 && at.x - it.x < 15;
}

GameCode::EndlessMapController* TrackRun::EndlessMap() const {
  // Looked for until found: the map's scene loads some frames into the run.
  if (!endlessMap_)
    for (const auto& object : Engine::Runtime::Get().objects())
      if (object && object->IsLive())
        if (auto* map = object->GetComponent<GameCode::EndlessMapController>()) {
          endlessMap_ = map;
          break;
        }
  return endlessMap_.get();
}

// A failed search is remembered too, so the first call must come after the scene is loaded or the
// track will never be found. EndlessMap differs in this: it keeps looking until it has one.
GameCode::TestTrackController* TrackRun::Track() const {
  if (!trackSearched_) {
    trackSearched_ = true;
    for (const auto& object : Engine::Runtime::Get().objects())
      if (object && object->IsLive())
        if (auto* track = object->GetComponent<GameCode::TestTrackController>()) {
          track_ = track;
          break;
        }
  }
  return track_.get();
}

// Asks the level first, then the test track, then the player manager, and can return null while
// none of them has a car. Callers have to allow for that on every frame.
GameCode::PlayerCarController* TrackRun::Car() const {
  if (GameCode::LevelController* level = Level())
    if (GameCode::PlayerCarController* car = level->PlayerCar()) return car;
  if (GameCode::TestTrackController* track = Track())
    if (GameCode::PlayerCarController* car = track->Car()) return car;
  if (GameCode::PlayerManager* manager = GameCore::Game::PlayerManager()) return manager->CurPlayerCar();
  return nullptr;
}

// Refuses bad combinations before it touches the scene. Every refusal fills the error and returns
// false, and the run must not go on after that.
bool TrackRun::Begin(const Options& options, std::string* error) {
  options_ = options;
  if (options.soak && !options.endless) {
    *error = "--soak plays an endless map again and again; give --endless N";
    return false;
  }
  if (options.bot && options.tape) {
    *error = "--bot and --tape both drive the car; give one of them";
    return false;
  }
  if (options.tape) {
    playing_ = PedalTape::Load(*options.tape, error);
    if (!playing_) return false;
  }
  if (options.record) {
    // Checked now so that a mistyped folder fails at once, and not in End after the whole run has
    // been played. An empty parent means the current folder and needs no check.
    std::filesystem::path parent = std::filesystem::path(*options.record).parent_path();
    std::error_code ec;
    if (!parent.empty() && !std::filesystem::is_directory(parent, ec)) {
      *error = "--record: no folder " + parent.string();
      return false;
    }
  }
  // A numbered level is driven as a careful player drives it.
  if (options.level) bot_.cruiseSpeed = TrackBot::kCruiseSpeed;
  // A car given on the command line wins over the one named in the tape.
  carID_ = options.car;
  // On a level the game's flow picks the car; a tape's car is for the test track.
  if (!carID_ && playing_ && playing_->car && !options.level && !options.endless) carID_ = playing_->car;
  if (carID_) {
    const int count = CarCount();
    if (*carID_ < 0 || *carID_ >= count) {
      *error = "--car takes a car id from 0 to " + std::to_string(count - 1) + ", not " + std::to_string(*carID_);
      return false;
    }
    GameCode::TestTrackController* track = Track();
    if (!track) {
      *error = "--car needs a scene that spawns the car itself (the test track)";
      return false;
    }
    track->carID = *carID_;
  }
  // The recorded tape names the same car, so that playing it back picks that car again; it stays
  // empty when the scene chose the car.
  recorded_.car = carID_;
  return true;
}

// A tape takes precedence over the bot, though Begin never lets both through. With neither, or
// while the bot has no car yet, both pedals are up.
PedalFrame TrackRun::PedalsFor(int frame) {
  if (playing_) return playing_->At(frame);
  if (options_.bot) {
    // While a guide step waits for its tap, the bot reads it and taps it, as a player
    // would, and keeps its feet off the pedals: in the slowed game a held pedal turns the
    // car many times further for each step of flight.
    if (GameCode::GuidanceManager* guidance = GameCore::Game::GuidanceManager())
      if (GameCode::BaseGuid* step = guidance->CurrentGuid(); step && step->TapPoint()) return {};
    GameCode::TestTrackController* track = Track();
    GameCode::LevelController* level = Level();
    // Either kind of scene can report the end, and from then on the bot brakes instead of driving.
    const bool finished = (track && track->HasFinished()) || (level && level->IsSucceeding());
    if (GameCode::PlayerCarController* car = Car()) return bot_.Decide(*car, finished, Chased(*car));
  }
  return {};
}

// Spreads one tap over two frames, as a press and a later release, because both in the same frame
// could be missed by code that looks at the pointer's state. Called once a frame: the 20th frame
// in a row with a tap point presses, and the 21st releases.
void TrackRun::TapGuide() {
  // The finger the runner taps with; a real player's fingers count from 0.
  constexpr int kFinger = 9;
  // About a third of a second to read the hint.
  constexpr int kReadFrames = 20;
  // The release comes before any look at the guide, so the finger goes up even if the press has
  // already ended the step.
  if (tapDown_) {
    Engine::Input::QueuePointerUp(kFinger, tapAt_);
    tapDown_ = false;
    return;
  }
  GameCode::GuidanceManager* guidance = GameCore::Game::GuidanceManager();
  GameCode::BaseGuid* step = guidance ? guidance->CurrentGuid() : nullptr;
  const std::optional<Engine::Vector2> at = step ? step->TapPoint() : std::nullopt;
  if (!at) {
    // A step that stops asking for a tap loses its count, and the next one gets its full reading
    // time.
    guideFrames_ = 0;
    return;
  }
  if (++guideFrames_ < kReadFrames) return;
  guideFrames_ = 0;
  tapAt_ = *at;
  tapDown_ = true;
  Engine::Input::QueuePointerDown(kFinger, tapAt_);
}

void TrackRun::BeforeFrame(int frame) {
  if (options_.bot || playing_) TapGuide();
  const PedalFrame pedals = PedalsFor(frame);
  // Keys are queued when a pedal changes and not on each frame. An accelerator held for frames 5
  // to 8 sends one key down at 5 and one key up at 9.
  if (pedals.accelerator != held_.accelerator) Engine::Input::QueueKey(Engine::KeyCode::D, pedals.accelerator);
  if (pedals.brake != held_.brake) Engine::Input::QueueKey(Engine::KeyCode::A, pedals.brake);
  held_ = pedals;
  // One entry is added per call, changed or not, so the tape's frames stay in step with the run's
  // as long as BeforeFrame is called once for each frame.
  recorded_.Append(pedals);
}

void TrackRun::AfterFrame(int frame) {
  GameCode::PlayerCarController* car = Car();
  if (!car) return;
  const float x = car->transform()->position().x;
  // The first sighting sets the maximum outright. Starting from 0 would report 0 for a car that
  // begins at -5 and never gets past it.
  maxX_ = seenCar_ ? std::max(maxX_, x) : x;
  seenCar_ = true;

  // Flips are counted when a landing charges the Nitrogen with them.
  bool charged = false;
  if (GameCode::PlayerCarStuntController* stunt = car->StuntController()) {
    // The state is looked at only while a stunt charges: the check runs every frame.
    auto* machine = stunt->isBeginEnterEnhancedSate ? stunt->Machine() : nullptr;
    auto* nitrogen = machine ? dynamic_cast<GameCode::CarStunt_NitrogenState*>(machine->CurrentNode()) : nullptr;
    charged = nitrogen != nullptr;
    // Adds the flips only on the frame the charge appears. A charge with 2 flips that lasts 30
    // frames adds 2 and not 60, because charged_ remembers that it was there on the frame before.
    if (charged && !charged_) flips_ += nitrogen->Record().OverturnCount;
  }
  charged_ = charged;

  if (options_.soak)
    if (GameCode::EndlessMapController* map = EndlessMap())
      piecesMax_ = std::max(piecesMax_, static_cast<int>(map->actionMapList().size()));
  // Within a level the result is set once, on the first frame its success or failure has finished,
  // and later frames leave it alone. The finish frame is noted earlier, when the level begins to
  // succeed. The return keeps the test track's rules below from applying to a level.
  if (GameCode::LevelController* level = Level()) {
    // A level's result is the screen it ends on.
    if (result_ == "running" && level->IsSucceedFinished()) result_ = "success";
    else if (result_ == "running" && level->IsFailFinished()) result_ = "fail";
    if (result_ == "running" && level->IsSucceeding() && finishFrame_ == 0) finishFrame_ = frame;
    levelOver_ = result_ != "running";
    return;
  }
  if (result_ == "running") {
    // On the test track a wrecked car counts as a failure even if it crosses the end in the same
    // frame, as the harm check comes first.
    GameCode::PlayerCarHarmController* harm = car->HarmController();
    GameCode::TestTrackController* track = Track();
    if (harm && harm->HasFailed())
      result_ = "fail";
    else if (track && track->HasFinished()) {
      result_ = "finish";
      finishFrame_ = frame;
    }
  }
}

// Resets what belongs to a single run: the result, the over flag and the finish frame. maxX_,
// flips_ and piecesMax_ are kept and so cover the whole soak. The result panel is closed before
// the level restarts.
bool TrackRun::Retry() {
  if (!options_.soak || !levelOver_) return false;
  if (GameCore::GameUIManager* ui = GameCore::Game::UIManager()) ui->ClosePanel<GameCode::UIPanel_EnelessSettle>();
  GameCore::Game::ReStartLevel();
  result_ = "running";
  levelOver_ = false;
  finishFrame_ = 0;
  ++runs_;
  return true;
}

bool TrackRun::End(std::string* error) {
  if (!options_.record) return true;
  return recorded_.Save(*options_.record, error);
}

// True as soon as there is a level or a test track, even before its car has been seen.
bool TrackRun::HasCar() const { return seenCar_ || Level() != nullptr || Track() != nullptr; }

nlohmann::json TrackRun::Outcome() const {
  nlohmann::json out = {{"result", result_}, {"flips", flips_}, {"maxX", maxX_}};
  // Frames count from 1, so 0 is free to mean "not passed" and is written as null.
  out["finishFrame"] = finishFrame_ > 0 ? nlohmann::json(finishFrame_) : nlohmann::json();
  nlohmann::json guides = nlohmann::json::array();
  if (const GameCode::GuidanceManager* guidance = GameCore::Game::GuidanceManager())
    for (GameCode::GuidType type : guidance->CompletedGuids()) guides.push_back(GameCode::ToString(type));
  out["guides"] = guides;
  GameCode::PlayerCarController* car = Car();
  if (car) {
    const GameCode::PlayerCarStateController* attitude = car->CarState();
    const GameCode::PlayerCarHarmController* harm = car->HarmController();
    out["car"] = car->CarInfo() ? car->CarInfo()->CarID : -1;
    out["x"] = car->transform()->position().x;
    out["y"] = car->transform()->position().y;
    out["carState"] = attitude ? GameCode::ToString(attitude->State()) : "";
    out["hp"] = harm ? harm->CurHp() : 0.0f;
  } else {
    // Without a car the keys stay and hold null, so a reader of the outcome finds the same fields
    // either way.
    out["car"] = nullptr;
    out["x"] = nullptr;
    out["y"] = nullptr;
    out["carState"] = nullptr;
    out["hp"] = nullptr;
  }
  if (GameCode::LevelController* level = Level()) {
    GameCode::LevelManager* levels = GameCore::Game::LevelManager();
    const ::GameManager* manager = GameCore::Game::GameManager();
    const bool endless = manager && manager->LevelMode == GameCode::E_LevelMode::Endless;
    // Numbered as the player counts them.
    const int id = levels ? levels->CurLoadLevel() : 0;
    // The game counts levels from 0: an id of 4 is reported as 5, under the key of the mode being
    // played.
    out[endless ? "endless" : "level"] = id + 1;
    GameCore::GameUIManager* ui = GameCore::Game::UIManager();
    auto* hud = ui ? dynamic_cast<GameCode::UIPanel_Battle*>(ui->FindInstance(typeid(GameCode::UIPanel_Battle))) : nullptr;
    out["time"] = hud ? hud->CompletionTime() : 0;
    out["mascots"] = level->LevelGatherMascotCount();
    out["gold"] = level->LevelGatherGoldCount();
    out["diamonds"] = level->LevelGatherDiamondCount();
    // The level's mascots the run left alive, by name: where a designer looks first.
    nlohmann::json left = nlohmann::json::array();
    for (const Engine::Ref<GameCode::MascotController>& mascot : level->LevelAllMascotController())
      if (mascot && !mascot->IsDead()) left.push_back(mascot->gameObject()->name());
    out["mascotsLeft"] = std::move(left);
    Engine::Transform* terminus = level->Terminus();
    // Never negative: with the end at 500, a car at 480 has 20 left and a car at 505 has 0.
    out["distanceLeft"] = car && terminus ? std::max(0.0f, terminus->position().x - car->transform()->position().x) : 0.0f;
    out["failType"] = level->IsFailing() ? nlohmann::json(GameCode::ToString(level->FailType())) : nlohmann::json();
    if (endless) {
      // The cast drops the fraction, so 123.9 is reported as 123.
      out["distance"] = car ? static_cast<int>(car->transform()->position().x) : 0;
      GameCode::EndlessMapController* map = EndlessMap();
      out["pieces"] = map ? static_cast<int>(map->actionMapList().size()) : 0;
      out["piecesMade"] = map ? map->PiecesCreated() : 0;
      if (map) out["road"] = map->LiveTemplateIndexes();
      if (options_.soak) {
        out["runs"] = runs_;
        out["piecesMax"] = piecesMax_;
      }
    }
  }
  return out;
}
