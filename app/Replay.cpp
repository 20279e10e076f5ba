/*
 * Saves a played run with its pedals, outcome and state hashes, reads it back with checks, ranks
 * runs and keeps a trimmed folder of them. FromRun builds the record, Keep stamps and writes it,
 * and LoadAll and Best read the folder again. ReplayStateHash condenses the car's physics state
 * into a text; ReplayCheck collects these at a fixed frame interval and compares them with a
 * recorded list to find where a rerun departs. ServeGhosts gives the ghost car a cached view of
 * the same folder, which has to choose as Best does.
 */
#include "app/Replay.h"

#include <algorithm>
#include <bit>
#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <set>

#include <unistd.h>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/storage/AtomicFile.h"
#include "game/Game.h"
#include "level/LevelController.h"
#include "config/PlayerCarDataManager.h"
#include "vehicle/GhostCar.h"
#include "vehicle/PlayerCarController.h"
#include "vehicle/PlayerCarHarmController.h"
#include "vehicle/PlayerManager.h"

namespace {

constexpr const char* kFilePrefix = "run-";
constexpr const char* kFileSuffix = ".json";

// Upper-case digits are refused: ReplayStateHash writes lower case, and hashes are compared as
// plain text.
bool IsHash(const nlohmann::json& j) {
  if (!j.is_string()) return false;
  const std::string& s = j.get_ref<const std::string&>();
  return s.size() == 16 && std::all_of(s.begin(), s.end(), [](char c) {
           return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
         });
}

// FNV-1a over the exact bits, so the smallest drift shows.
struct Fnv {
  std::uint64_t h = 1469598103934665603ull;
  // The bytes go in lowest first by shifting, not by memory layout, so the machine's byte order
  // does not matter. Changing this or the constants would make the hashes in saved replays
  // mismatch.
  void Add(std::uint32_t v) {
    for (int i = 0; i < 4; ++i) {
      h ^= (v >> (8 * i)) & 0xffu;
      h *= 1099511628211ull;
    }
  }
  void Add(float f) { Add(std::bit_cast<std::uint32_t>(f)); }
};

bool IsReplayFile(const std::filesystem::path& p) {
  const std::string name = p.filename().string();
  // The prefix has 4 characters and the suffix 5, so at least one must stand between them:
  // "run-.json" is refused, "run-1.json" passes. The size test also has to come before the
  // subtraction of 5.
  return name.rfind(kFilePrefix, 0) == 0 && name.size() > 9 &&
         name.compare(name.size() - 5, 5, kFileSuffix) == 0;
}

}  // namespace

nlohmann::json Replay::ToJson() const {
  nlohmann::json out = tape.ToJson();
  // The car is stored once, under "replay". The segments stay at the top level, so
  // PedalTape::Parse can read a replay file as a plain tape.
  out.erase("car");
  out["replay"] = {{"mode", mode},         {"number", number},     {"car", car},
                   {"upgrades", upgrades}, {"result", result},     {"time", time},
                   {"distance", distance}, {"savedAt", savedAt},   {"hashes", hashes},
                   {"superStart", superStart}, {"guides", guides}, {"taps", taps},
                   {"holds", holds}};
  if (!pedalTaps.empty()) {
    nlohmann::json list = nlohmann::json::array();
    for (const PedalTapFrame& t : pedalTaps) list.push_back({t.frame, t.accelerator, t.brake});
    out["replay"]["pedalTaps"] = std::move(list);
  }
  if (roadSeed) out["replay"]["roadSeed"] = *roadSeed;
  if (poses && !poses->empty()) out["poses"] = poses->ToJson();
  return out;
}

std::optional<Replay> Replay::Parse(const nlohmann::json& data, std::string* error) {
  auto tape = PedalTape::Parse(data, error);
  if (!tape) return std::nullopt;
  auto r = data.find("replay");
  if (r == data.end() || !r->is_object()) {
    *error = "needs \"replay\": the level and the hashes of the run";
    return std::nullopt;
  }
  Replay run;
  run.tape = std::move(*tape);
  const nlohmann::json& info = *r;
  auto mode = info.find("mode");
  auto number = info.find("number");
  if (mode == info.end() || !mode->is_string() || (*mode != "level" && *mode != "endless")) {
    *error = "\"mode\" must be \"level\" or \"endless\"";
    return std::nullopt;
  }
  if (number == info.end() || !number->is_number_integer() || number->get<long long>() < 1 ||
      number->get<long long>() > 1000000) {
    *error = "\"number\" must be a level from 1";
    return std::nullopt;
  }
  run.mode = mode->get<std::string>();
  run.number = static_cast<int>(number->get<long long>());
  auto hashes = info.find("hashes");
  if (hashes == info.end() || !hashes->is_array() || !std::all_of(hashes->begin(), hashes->end(), IsHash)) {
    *error = "\"hashes\" must be a list of 16-digit hex hashes";
    return std::nullopt;
  }
  for (const nlohmann::json& h : *hashes) run.hashes.push_back(h.get<std::string>());
  // Reads an optional whole number into a field of its own integer type: a missing key keeps the
  // default and counts as success, and only a value of the wrong kind fails.
  auto intField = [&](const char* key, auto& out) {
    auto f = info.find(key);
    if (f == info.end()) return true;
    if (!f->is_number_integer()) {
      *error = std::string("\"") + key + "\" must be a whole number";
      return false;
    }
    out = f->get<std::remove_reference_t<decltype(out)>>();
    return true;
  };
  if (!intField("car", run.car) || !intField("time", run.time) || !intField("distance", run.distance) ||
      !intField("savedAt", run.savedAt))
    return std::nullopt;
  // These three are lenient: a value of the wrong kind is passed over and the default stays,
  // whereas a bad list below refuses the whole replay.
  if (auto u = info.find("upgrades"); u != info.end() && u->is_object()) run.upgrades = *u;
  if (auto res = info.find("result"); res != info.end() && res->is_string()) run.result = res->get<std::string>();
  if (auto f = info.find("superStart"); f != info.end() && f->is_boolean()) run.superStart = f->get<bool>();
  if (auto g = info.find("guides"); g != info.end()) {
    if (!g->is_array() || !std::all_of(g->begin(), g->end(), [](const nlohmann::json& j) { return j.is_string(); })) {
      *error = "\"guides\" must be a list of guide step names";
      return std::nullopt;
    }
    for (const nlohmann::json& name : *g) run.guides.push_back(name.get<std::string>());
  }
  // Both lists follow the same rules, so one loop fills them through pointers into `run`. The
  // upper limit keeps the conversion to int in range, and the file may hold the frames in any
  // order.
  for (auto [key, frames] : {std::pair{"taps", &run.taps}, std::pair{"holds", &run.holds}}) {
    auto t = info.find(key);
    if (t == info.end()) continue;
    if (!t->is_array() || !std::all_of(t->begin(), t->end(), [](const nlohmann::json& j) {
          return j.is_number_integer() && j.get<long long>() >= 1 && j.get<long long>() <= 100000000;
        })) {
      *error = std::string("\"") + key + "\" must be a list of frames from 1";
      return std::nullopt;
    }
    for (const nlohmann::json& frame : *t) frames->push_back(frame.get<int>());
    std::sort(frames->begin(), frames->end());
  }
  if (auto t = info.find("pedalTaps"); t != info.end()) {
    auto count = [](const nlohmann::json& j) {
      return j.is_number_integer() && j.get<long long>() >= 0 && j.get<long long>() <= 1000;
    };
    auto entry = [&](const nlohmann::json& j) {
      return j.is_array() && j.size() == 3 && j[0].is_number_integer() && j[0].get<long long>() >= 1 &&
             j[0].get<long long>() <= 100000000 && count(j[1]) && count(j[2]);
    };
    if (!t->is_array() || !std::all_of(t->begin(), t->end(), entry)) {
      *error = "\"pedalTaps\" must be a list of [frame from 1, accelerator taps, brake taps]";
      return std::nullopt;
    }
    for (const nlohmann::json& j : *t) run.pedalTaps.push_back({j[0].get<int>(), j[1].get<int>(), j[2].get<int>()});
    // PedalTapsAt does a binary search and relies on this order.
    std::sort(run.pedalTaps.begin(), run.pedalTaps.end(),
              [](const PedalTapFrame& a, const PedalTapFrame& b) { return a.frame < b.frame; });
  }
  if (auto seed = info.find("roadSeed"); seed != info.end()) {
    // The JSON library marks a whole number read without a minus sign as unsigned, so -1 fails the
    // first test and 4294967296 the second.
    if (!seed->is_number_unsigned() || seed->get<unsigned long long>() > 0xFFFFFFFFull) {
      *error = "\"roadSeed\" must be a whole number from 0 to 4294967295";
      return std::nullopt;
    }
    run.roadSeed = static_cast<unsigned>(seed->get<unsigned long long>());
  }
  // Damaged poses cost the ghost, not the run: its tape still plays.
  if (auto p = data.find("poses"); p != data.end()) {
    run.poses = GameCode::CarPoseTrack::FromJson(*p, &run.posesError);
    if (run.poses) run.poses->car = run.car;
  }
  return run;
}

// Finds the first entry not before `frame`, then checks that it is for that very frame; null means
// no taps. It needs pedalTaps sorted by frame, and the pointer lasts only until that vector
// changes.
const Replay::PedalTapFrame* Replay::PedalTapsAt(int frame) const {
  auto it = std::lower_bound(pedalTaps.begin(), pedalTaps.end(), frame,
                             [](const PedalTapFrame& t, int f) { return t.frame < f; });
  return it != pedalTaps.end() && it->frame == frame ? &*it : nullptr;
}

std::optional<Replay> Replay::Load(const std::filesystem::path& file, std::string* error) {
  std::optional<nlohmann::json> data = ReadTapeJson(file, "replay", error);
  if (!data) return std::nullopt;
  std::string why;
  auto run = Parse(*data, &why);
  if (!run) *error = "the replay " + file.string() + ": " + why;
  if (run && !run->posesError.empty())
    Engine::Debug::LogWarning("The replay " + file.string() + " has damaged poses and shows no ghost: " + run->posesError);
  return run;
}

bool Replay::Save(const std::filesystem::path& file, std::string* error) const {
  std::string why;
  if (Engine::AtomicFile::WriteAtomic(file, ToJson().dump() + "\n", &why)) return true;
  *error = "cannot write the replay " + file.string() + ": " + why;
  return false;
}

// Equal runs are better in neither direction, so callers decide ties. Both runs must be of the
// same mode and number, which is not checked here. In a level a success beats any other result; a
// success with time 40 beats one with 45, and of two runs without success the one that lasted 3000
// frames beats the one that lasted 2000.
bool Replay::BetterThan(const Replay& other) const {
  if (mode == "endless") return distance > other.distance;
  const bool won = result == "success", otherWon = other.result == "success";
  if (won != otherWon) return won;
  return won ? time < other.time : tape.frameCount() > other.tape.frameCount();
}

nlohmann::json Replay::UpgradesOf(int car) {
  GameCode::PlayerManager* manager = GameCore::Game::PlayerManager();
  const GameCode::PlayerCarDataManager* data = manager ? manager->AllCarDataManager() : nullptr;
  if (!data) return nlohmann::json::object();
  try {
    return {{"engine", data->Get_Levle_Engine(car)},
            {"hang", data->Get_Levle_Hang(car)},
            {"body", data->Get_Levle_Body(car)},
            {"turbine", data->Get_Level_Turbine(car)}};
  } catch (const std::exception&) {
    // A car the tables lack: the run is kept without its upgrades.
    return nlohmann::json::object();
  }
}

// Needs a whole number under "endless" or "level" in the outcome, else there is no replay to make.
// The key found doubles as the mode name, and "endless" wins when both are present.
std::optional<Replay> Replay::FromRun(const PedalTape& played, const nlohmann::json& outcome,
                                      std::vector<std::string> hashes) {
  const bool endless = outcome.contains("endless") && outcome["endless"].is_number_integer();
  const char* key = endless ? "endless" : "level";
  if (!outcome.contains(key) || !outcome[key].is_number_integer()) return std::nullopt;
  Replay run;
  run.tape = played;
  run.tape.car.reset();
  run.mode = key;
  run.number = outcome[key].get<int>();
  run.car = outcome.value("car", nlohmann::json(0)).is_number_integer() ? outcome["car"].get<int>() : 0;
  run.upgrades = UpgradesOf(run.car);
  run.result = outcome.value("result", "");
  run.time = outcome.value("time", nlohmann::json(0)).is_number_integer() ? outcome["time"].get<int>() : 0;
  if (endless && outcome.contains("distance") && outcome["distance"].is_number_integer())
    run.distance = outcome["distance"].get<int>();
  run.hashes = std::move(hashes);
  return run;
}

// Prefers the level's car and falls back to the manager's current one; with neither, the text is
// empty. The order of the bodies and of their values is part of the hash, so adding or moving one
// makes older replays mismatch.
std::string ReplayStateHash() {
  GameCode::PlayerCarController* car = nullptr;
  if (GameCode::LevelController* level = GameCode::LevelController::Instance()) car = level->PlayerCar();
  if (!car)
    if (GameCode::PlayerManager* manager = GameCore::Game::PlayerManager()) car = manager->CurPlayerCar();
  if (!car) return "";
  Fnv fnv;
  for (Engine::Rigidbody2D* body : car->gameObject()->GetComponentsInChildren<Engine::Rigidbody2D>()) {
    const Engine::Vector2 p = body->position(), v = body->velocity();
    fnv.Add(p.x);
    fnv.Add(p.y);
    fnv.Add(body->rotation());
    fnv.Add(v.x);
    fnv.Add(v.y);
    fnv.Add(body->angularVelocity());
  }
  if (GameCode::PlayerCarHarmController* harm = car->HarmController()) fnv.Add(static_cast<float>(harm->CurHp()));
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(fnv.h));
  return text;
}

// Acts only on multiples of kFramesPerHash, so when every frame is reported, hash n, counted from
// 1, belongs to frame n * kFramesPerHash. A run that outlasts the expected list mismatches at its
// first extra hash. With an empty expected list the hashes are only collected.
void ReplayCheck::AfterFrame(int frame) {
  if (frame % Replay::kFramesPerHash != 0) return;
  hashes_.push_back(ReplayStateHash());
  const size_t i = hashes_.size() - 1;
  if (!firstMismatch_ && !expected_.empty() && (i >= expected_.size() || expected_[i] != hashes_[i]))
    firstMismatch_ = static_cast<int>(i) + 1;
}

// To be called after the last frame: it catches a run that ended early, which AfterFrame cannot
// see. With 5 hashes expected and 3 made, the first mismatch is 4.
void ReplayCheck::Finish() {
  if (!firstMismatch_ && !expected_.empty() && hashes_.size() < expected_.size())
    firstMismatch_ = static_cast<int>(hashes_.size()) + 1;
}

// Returns the runs oldest first, by file path when two share a time; Best and Trim build on this
// order. A missing folder gives an empty list.
std::vector<ReplayStore::Entry> ReplayStore::LoadAll() const {
  std::vector<Entry> out;
  std::error_code ec;
  for (const auto& item : std::filesystem::directory_iterator(folder_, ec)) {
    if (!IsReplayFile(item.path())) continue;
    std::string error;
    auto run = Replay::Load(item.path(), &error);
    // Another run's trim may have taken it since the listing: gone is not damaged.
    if (!run && !std::filesystem::exists(item.path(), ec)) continue;
    if (!run) {
      Engine::Debug::LogWarning("Skipped a damaged replay: " + error);
      continue;
    }
    out.push_back({item.path(), std::move(*run)});
  }
  std::sort(out.begin(), out.end(), [](const Entry& a, const Entry& b) {
    return a.run.savedAt != b.run.savedAt ? a.run.savedAt < b.run.savedAt : a.file < b.file;
  });
  return out;
}

std::optional<ReplayStore::Entry> ReplayStore::Best(const std::string& mode, int number) const {
  std::optional<Entry> best;
  // The oldest run comes first and BetterThan is false for equals, so the oldest of equally good
  // runs stays.
  for (Entry& e : LoadAll())
    if (e.run.mode == mode && e.run.number == number && (!best || e.run.BetterThan(best->run))) best = std::move(e);
  return best;
}

int ReplayStore::RemoveStaleTemporaries() const {
  // A save writes ".<name>.tmp-<pid>-<n>" beside "<name>", then renames it; a kill in
  // between leaves it. The listing never reads it as a run (no "run-" in front).
  std::set<std::string> targets;
  std::error_code ec;
  for (const auto& item : std::filesystem::directory_iterator(folder_, ec)) {
    const std::string name = item.path().filename().string();
    const size_t tmp = name.rfind(".tmp-");
    // For ".run-17-42-1.json.tmp-99-3" the marker is found at 17, and the 16 characters after the
    // leading dot give the target "run-17-42-1.json". Several leftovers of one target collapse
    // into one entry of the set.
    if (name.rfind(std::string(".") + kFilePrefix, 0) == 0 && tmp != std::string::npos) targets.insert(name.substr(1, tmp - 1));
  }
  int removed = 0;
  for (const std::string& target : targets) removed += Engine::AtomicFile::RemoveStaleTemporaries(folder_, target);
  return removed;
}

namespace {

// The folder's runs for the ghosts, each file read again only when it is new or has
// changed: a level's start asks for its best run, and reading every kept run each time
// (a tenth of a megabyte apiece on an endless map) would stall that frame.
class GhostRuns {
 public:
  explicit GhostRuns(std::filesystem::path folder) : folder_(std::move(folder)) {}

  // Builds a new map from the listing and swaps it in, so files gone from the folder drop out by
  // themselves. A damaged file is remembered with no run, so its warning is not repeated until the
  // file changes.
  void Refresh() {
    std::map<std::filesystem::path, Known> now;
    std::error_code ec;
    for (const auto& item : std::filesystem::directory_iterator(folder_, ec)) {
      if (!IsReplayFile(item.path())) continue;
      std::error_code statError;
      // Time and size are taken before the file is read, so a replacement in between that changes
      // either is picked up by the next Refresh.
      const auto time = std::filesystem::last_write_time(item.path(), statError);
      const auto size = statError ? 0 : std::filesystem::file_size(item.path(), statError);
      if (statError) continue;
      auto known = files_.find(item.path());
      if (known != files_.end() && known->second.time == time && known->second.size == size) {
        now.emplace(item.path(), std::move(known->second));
        continue;
      }
      std::string error;
      Known fresh{time, size, Replay::Load(item.path(), &error)};
      if (!fresh.run && std::filesystem::exists(item.path(), statError))
        Engine::Debug::LogWarning("Skipped a damaged replay: " + error);
      now.emplace(item.path(), std::move(fresh));
    }
    files_ = std::move(now);
  }

  // As ReplayStore::Best chooses, over the runs read.
  std::optional<GameCode::GhostCar::BestRun> Best(const std::string& mode, int number) {
    Refresh();
    const Replay* best = nullptr;
    const std::filesystem::path* bestFile = nullptr;
    for (const auto& [file, known] : files_) {
      const Replay* run = known.run ? &*known.run : nullptr;
      if (!run || run->mode != mode || run->number != number) continue;
      // The map is ordered by path, not by time, so ties need a rule of their own: the earlier
      // savedAt wins, then the smaller path, as in LoadAll's order. Of two equally good runs saved
      // at 200 and 100, the one from 100 is chosen whichever is visited first.
      const bool earlier = best && (run->savedAt != best->savedAt ? run->savedAt < best->savedAt : file < *bestFile);
      if (!best || run->BetterThan(*best) || (earlier && !best->BetterThan(*run))) {
        best = run;
        bestFile = &file;
      }
    }
    // A best run without poses means no ghost; a lesser run that has them does not take its place.
    if (!best || !best->poses) return std::nullopt;
    return GameCode::GhostCar::BestRun{*best->poses, best->roadSeed};
  }

 private:
  struct Known {
    std::filesystem::file_time_type time;
    std::uintmax_t size = 0;
    std::optional<Replay> run;
  };
  std::filesystem::path folder_;
  std::map<std::filesystem::path, Known> files_;
};

}  // namespace

void ReplayStore::ServeGhosts() const {
  auto runs = std::make_shared<GhostRuns>(folder_);
  // Read now, while the game starts, not when the first level does.
  runs->Refresh();
  // The callback shares ownership of the cache, which therefore outlives this call and the store
  // itself.
  GameCode::GhostCar::SetBestRunSource([runs](const std::string& mode, int number) { return runs->Best(mode, number); });
}

std::optional<std::filesystem::path> ReplayStore::Keep(const Replay& run, std::string* error) {
  std::error_code ec;
  std::filesystem::create_directories(folder_, ec);
  if (ec) {
    *error = "cannot make the folder " + folder_.string() + ": " + ec.message();
    return std::nullopt;
  }
  RemoveStaleTemporaries();
  Replay stamped = run;
  // 0 means not yet stamped; a run that already has a time keeps it.
  if (stamped.savedAt == 0)
    stamped.savedAt = std::chrono::duration_cast<std::chrono::milliseconds>(
                          std::chrono::system_clock::now().time_since_epoch())
                          .count();
  // Several runs may save at once (the level check): the process id keeps names apart.
  static int counter = 0;
  // The counter separates saves of one process within the same millisecond: run-5000-4321-1.json,
  // then run-5000-4321-2.json.
  const std::filesystem::path file =
      folder_ / (kFilePrefix + std::to_string(stamped.savedAt) + "-" + std::to_string(::getpid()) + "-" +
                 std::to_string(++counter) + kFileSuffix);
  // Trimmed before the save, counting this run in, so a kill never leaves the folder
  // over its cap; and after it, for a best this run has just replaced.
  const Entry incoming{file, stamped};
  Trim(&incoming);
  // When the save fails, the first trim has already run, but it left the bests on disk in place.
  if (!stamped.Save(file, error)) return std::nullopt;
  Trim();
  return file;
}

// Keeps the newest kRecentRuns runs plus the best run of each mode and number, and removes the
// rest, so old bests can take the folder beyond kRecentRuns.
void ReplayStore::Trim(const Entry* incoming) const {
  std::vector<Entry> all = LoadAll();
  std::set<std::filesystem::path> keep;
  // The best on disk stays while a better one is only about to be written.
  auto keepBests = [&] {
    std::map<std::pair<std::string, int>, const Entry*> best;
    for (const Entry& e : all) {
      const Entry*& b = best[{e.run.mode, e.run.number}];
      if (!b || e.run.BetterThan(b->run)) b = &e;
    }
    for (const auto& [level, e] : best) keep.insert(e->file);
  };
  if (incoming) {
    keepBests();
    all.push_back(*incoming);
    std::stable_sort(all.begin(), all.end(), [](const Entry& a, const Entry& b) { return a.run.savedAt < b.run.savedAt; });
  }
  // The sizes are unsigned, so the comparison has to guard the subtraction. If kRecentRuns were
  // 50, 53 runs would start at index 3 and 20 runs at 0.
  for (size_t i = all.size() > kRecentRuns ? all.size() - kRecentRuns : 0; i < all.size(); ++i) keep.insert(all[i].file);
  keepBests();
  for (const Entry& e : all) {
    if (keep.count(e.file)) continue;
    std::error_code ec;
    // A file that is not there is no error: the incoming run is not written yet, and another
    // process may have trimmed first.
    std::filesystem::remove(e.file, ec);
  }
}
