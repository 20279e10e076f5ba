#include "app/LevelCheck.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <thread>

#include <fmt/format.h>

#include "app/CommandLine.h"
#include "engine/core/Resources.h"
#include "engine/storage/AtomicFile.h"
#include "engine/storage/PlayerPrefs.h"
#include "game/Profile.h"
#include "game/UserData.h"

namespace {

constexpr int kLevelsPerChapter = 10;

std::string Trimmed(const std::string& text) {
  size_t end = text.find_last_not_of(" \n\r\t");
  return end == std::string::npos ? "" : text.substr(0, end + 1);
}

std::string LastLine(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::string line, last;
  while (std::getline(in, line))
    if (!Trimmed(line).empty()) last = line;
  return last;
}

// The child's own words on what went wrong: the last line it wrote to stderr.
std::string Why(const std::filesystem::path& errors) {
  std::string last = Trimmed(LastLine(errors));
  return last.size() > 160 ? last.substr(0, 160) + "..." : last;
}

pid_t Start(const std::vector<std::string>& args, const std::filesystem::path& out, const std::filesystem::path& err) {
  std::vector<char*> argv;
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  std::fflush(stdout);
  std::fflush(stderr);
  pid_t pid = fork();
  if (pid != 0) return pid;
  int o = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  int e = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (o < 0 || e < 0) _exit(126);
  dup2(o, STDOUT_FILENO);
  dup2(e, STDERR_FILENO);
  execv(argv[0], argv.data());
  _exit(127);
}

std::string Percent(double hp, int full) { return full > 0 ? fmt::format("{:.0f}%", 100.0 * hp / full) : "-"; }

}  // namespace

bool LevelCheck::SeedDataFolder(const std::filesystem::path& folder, int levelIndex, const FairGarage::Choice& garage,
                                std::string* error) {
  std::error_code ec;
  std::filesystem::remove_all(folder, ec);
  std::filesystem::create_directories(folder, ec);
  if (ec) {
    *error = "cannot make " + folder.string() + ": " + ec.message();
    return false;
  }
  // A player who has come this far: the tutorial is behind them, the level is open and
  // the garage holds what the earlier levels paid for.
  GameCode::UserData user;
  user.GoldCount = garage.goldLeft;
  user.UnLockLevel = levelIndex;
  user.CurSelectPlayerCarID = garage.car;
  user.IsShowMainGuid = user.IsShowHpGuid = user.IsShowMascotGuid = user.IsShowAcceleratorGuid = false;
  user.IsShowBrakeGuid = user.IsShowUpGradeGuid = user.IsShowFlipForwardGuid = user.IsShowFlipBackGuid = false;
  if (!Engine::AtomicFile::WriteAtomic(folder / GameCode::Profile::kSaveName, user.ToJson(), error)) return false;

  if (!Engine::PlayerPrefs::Open(folder)) {
    *error = "cannot open the key-value store in " + folder.string();
    return false;
  }
  const std::string id = std::to_string(garage.car);
  Engine::PlayerPrefs::SetInt("Level_0_" + id + "_Unlock", 1);
  Engine::PlayerPrefs::SetInt("PlayerCar_Engine_Levle_ID_" + id, garage.parts[FairGarage::Engine]);
  Engine::PlayerPrefs::SetInt("PlayerCar_Hang_Levle_ID_" + id, garage.parts[FairGarage::Hang]);
  Engine::PlayerPrefs::SetInt("PlayerCar_Body_Levle_ID_" + id, garage.parts[FairGarage::Body]);
  Engine::PlayerPrefs::SetInt("PlayerCar_Turbine_Levle_ID_" + id, garage.parts[FairGarage::Turbine]);
  const bool saved = Engine::PlayerPrefs::Save();
  Engine::PlayerPrefs::Close();
  if (!saved) *error = "cannot save the key-value store in " + folder.string();
  return saved;
}

bool LevelCheck::ReadOutcome(const std::string& line, Result& r) {
  nlohmann::json j = nlohmann::json::parse(line, nullptr, false);
  if (!j.is_object() || !j.contains("result") || !j["result"].is_string()) return false;
  r.result = j["result"].get<std::string>();
  auto number = [&](const char* key) { return j.contains(key) && j[key].is_number() ? j[key].get<double>() : 0.0; };
  r.time = number("time");
  r.hp = number("hp");
  r.mascots = static_cast<int>(number("mascots"));
  r.gold = static_cast<int>(number("gold"));
  r.distanceLeft = number("distanceLeft");
  r.failType = j.contains("failType") && j["failType"].is_string() ? j["failType"].get<std::string>() : "";
  return true;
}

std::string LevelCheck::Line(const Result& r) {
  std::string line = fmt::format("level {:2} {:<9} {:<8}", r.level, r.scene, r.result);
  if (r.result == "missing" || r.result == "error") return line + "  " + r.why;
  line += fmt::format(" time {:6.1f}s  mascots {:2}/{:<2}  hp {:5.0f}/{:<5} ({:>4})  gold {:5}  car {} {}", r.time,
                      r.mascots, r.tableMascots, r.hp, r.garage.fullHp, Percent(r.hp, r.garage.fullHp), r.gold,
                      r.garage.car, FairGarage::PartsText(r.garage.parts));
  if (r.result == "fail") line += fmt::format("  {} with {:.0f} left", r.failType, r.distanceLeft);
  if (r.result == "running") line += fmt::format("  out of frames with {:.0f} left", r.distanceLeft);
  return line;
}

std::vector<LevelCheck::Curve> LevelCheck::Curves(const std::vector<Result>& results) {
  std::map<int, std::vector<const Result*>> chapters;
  for (const Result& r : results) chapters[r.chapter].push_back(&r);
  std::vector<Curve> curves;
  for (auto& [chapter, rows] : chapters) {
    std::sort(rows.begin(), rows.end(), [](const Result* a, const Result* b) { return a->level < b->level; });
    Curve c;
    c.chapter = chapter;
    c.first = rows.front()->level;
    c.last = rows.back()->level;
    for (const Result* r : rows)
      if (r->result != "success" && c.unjudged.empty()) c.unjudged = fmt::format("level {} {}", r->level, r->result);
    c.judged = c.unjudged.empty();
    // Times compare as the report prints them, to a tenth of a second: an equal time is
    // no step up.
    for (size_t i = 1; c.judged && i < rows.size(); ++i)
      if (rows[i - 1]->level != (chapter - 1) * kLevelsPerChapter + 1 &&
          std::lround(rows[i]->time * 10) <= std::lround(rows[i - 1]->time * 10))
        c.dips.push_back(fmt::format("{} ({:.0f} s after {:.0f} s at {})", rows[i]->level, rows[i]->time,
                                     rows[i - 1]->time, rows[i - 1]->level));
    curves.push_back(std::move(c));
  }
  return curves;
}

std::string LevelCheck::Curve::Text() const {
  if (!judged) return "not judged: " + unjudged;
  if (dips.empty()) return "rises";
  std::string text = "dips at ";
  for (size_t i = 0; i < dips.size(); ++i) text += (i ? ", " : "") + dips[i];
  return text;
}

std::string LevelCheck::Report(const std::vector<Result>& results, const Options& options) {
  std::ostringstream out;
  out << "# Level difficulty\n\n"
         "Written by `tumbleroad-run --check-levels` (`make check-levels`); do not edit by hand.\n"
         "Each level is played once by the built-in bot, which only holds the pedals, for at most "
      << options.frames
      << " frames.\n\n"
         "The bot drives what a fair player owns at that level. Each earlier level, played once, pays "
      << FairGarage::kGoldPerMascot
      << " gold per mascot of the level table's count (coins are left out). After each level the gold buys the "
         "cheapest next upgrade of the car in use until it no longer covers one; a fully upgraded car makes the "
         "player save for the next car in the order ";
  for (size_t i = 0; i < options.carOrder.size(); ++i) out << (i ? ", " : "") << options.carOrder[i];
  out << ". Parts: E engine, H suspension (HP), B body, T turbine.\n\n"
         "| Level | Scene | Chapter | Result | Bot time (s) | HP left | HP share | Mascots | Mascot share | Gold | "
         "Car | Parts | Gold earned before |\n"
         "|---:|---|---:|---|---:|---:|---:|---:|---:|---:|---:|---|---:|\n";
  for (const Result& r : results) {
    const bool played = r.result != "missing" && r.result != "error";
    out << "| " << r.level << " | " << r.scene << " | " << r.chapter << " | " << r.result << " | "
        << (played ? fmt::format("{:.1f}", r.time) : "-") << " | " << (played ? fmt::format("{:.0f}", r.hp) : "-")
        << " | " << (played ? Percent(r.hp, r.garage.fullHp) : "-") << " | "
        << (played ? fmt::format("{}/{}", r.mascots, r.tableMascots) : "-") << " | "
        << (played && r.tableMascots > 0 ? fmt::format("{:.0f}%", 100.0 * r.mascots / r.tableMascots) : "-") << " | "
        << (played ? std::to_string(r.gold) : "-") << " | " << r.garage.car << " | "
        << FairGarage::PartsText(r.garage.parts) << " | " << r.garage.goldEarned << " |\n";
  }
  // The curve at a glance: each chapter's bot times in order, whether they rise, and its
  // lowest HP share.
  out << "\nThe bot time grows along a chapter when each of its levels from the second to the boss level takes the "
         "bot longer than the one before it. A chapter's first level opens it and is left out: in the first chapter "
         "it is the tutorial road, with room for every guide step; in the others it is the breather after the boss, "
         "meant to be short.\n"
         "\n| Chapter | Levels | Successes | Bot time, first to last (s) | Time curve | Lowest HP share |\n"
         "|---:|---|---:|---|---|---:|\n";
  const std::vector<Curve> curves = Curves(results);
  std::map<int, std::vector<const Result*>> chapters;
  for (const Result& r : results) chapters[r.chapter].push_back(&r);
  for (auto& [chapter, rows] : chapters) {
    const auto curve = std::find_if(curves.begin(), curves.end(), [&](const Curve& c) { return c.chapter == chapter; });
    int successes = 0;
    double lowest = 1e9;
    for (const Result* r : rows) {
      if (r->result == "success") ++successes;
      if (r->result != "missing" && r->result != "error" && r->garage.fullHp > 0)
        lowest = std::min(lowest, r->hp / r->garage.fullHp);
    }
    std::string times;
    for (const Result* r : rows)
      times += (times.empty() ? "" : ", ") + (r->result == "success" ? fmt::format("{:.0f}", r->time) : r->result);
    out << "| " << chapter << " | " << rows.front()->level << "-" << rows.back()->level << " | " << successes << "/"
        << rows.size() << " | " << times << " | " << (curve != curves.end() ? curve->Text() : "-") << " | "
        << (lowest < 1e8 ? fmt::format("{:.0f}%", 100.0 * lowest) : "-") << " |\n";
  }
  return out.str();
}

int LevelCheck::Run(const Options& options) {
  const auto started = std::chrono::steady_clock::now();
  const nlohmann::json* levels = Engine::Resources::LoadJson("Config/Json/LevelConfig");
  const nlohmann::json* carData = Engine::Resources::LoadJson("Config/Json/AllPlayerDataConfig");
  const nlohmann::json* unlocks = Engine::Resources::LoadJson("Config/Json/CarUnlockConfig");
  if (!levels || !levels->is_object() || !levels->contains("LevelInfos") || !(*levels)["LevelInfos"].is_array()) {
    std::fprintf(stderr, "check-levels: the level table Config/Json/LevelConfig is missing or has no LevelInfos\n");
    return 2;
  }
  std::vector<FairGarage::Car> cars;
  std::string error;
  if (!carData || !unlocks || !FairGarage::ReadCars(*carData, *unlocks, cars, &error)) {
    std::fprintf(stderr, "check-levels: %s\n", carData && unlocks ? error.c_str() : "the car tables are missing");
    return 2;
  }

  // The table's rows in level order: the walk pays them in the order a player plays them.
  std::map<int, const nlohmann::json*> rows;
  for (const nlohmann::json& row : (*levels)["LevelInfos"])
    if (row.is_object() && row.value("LevelID", -1) >= 0) rows[row.value("LevelID", -1)] = &row;
  std::vector<Result> results;
  std::vector<int> mascots;
  for (auto& [id, row] : rows) {
    Result r;
    r.level = id + 1;
    r.scene = row->value("LevelName", "");
    r.chapter = id / kLevelsPerChapter + 1;
    r.tableMascots = row->value("LevelMaxMascotCount", 0);
    mascots.push_back(r.tableMascots);
    results.push_back(r);
  }
  std::vector<FairGarage::Choice> garage = FairGarage::Walk(mascots, cars, options.carOrder);
  for (size_t i = 0; i < results.size(); ++i) results[i].garage = garage[i];
  const int last = options.last > 0 ? options.last : static_cast<int>(results.size());
  std::vector<size_t> toPlay;
  for (size_t i = 0; i < results.size(); ++i)
    if (results[i].level >= options.first && results[i].level <= last) toPlay.push_back(i);
  if (toPlay.empty()) {
    std::fprintf(stderr, "check-levels: no level of the table lies in %d-%d\n", options.first, last);
    return 2;
  }

  const int jobs = std::max(1, options.jobs);
  std::printf("check-levels: %zu levels with the bot, %d at a time\n", toPlay.size(), jobs);
  std::map<pid_t, size_t> running;
  std::vector<bool> done(results.size(), false);
  size_t next = 0, printed = 0;
  auto folderOf = [&](size_t i) { return options.workDir / fmt::format("level_{:02}", results[i].level); };

  while (next < toPlay.size() || !running.empty()) {
    while (next < toPlay.size() && static_cast<int>(running.size()) < jobs) {
      const size_t i = toPlay[next++];
      const std::filesystem::path folder = folderOf(i);
      std::string why;
      if (!SeedDataFolder(folder, results[i].level - 1, results[i].garage, &why)) {
        results[i].result = "error";
        results[i].why = why;
        done[i] = true;
        continue;
      }
      std::vector<std::string> args = {options.runner, "--level", std::to_string(results[i].level), "--bot",
                                       "--frames", std::to_string(options.frames), "--data-dir", folder.string()};
      if (options.assetsDir) args.insert(args.end(), {"--assets", *options.assetsDir});
      pid_t pid = Start(args, folder / "outcome.json", folder / "stderr.txt");
      if (pid < 0) {
        results[i].result = "error";
        results[i].why = "cannot start the runner";
        done[i] = true;
        continue;
      }
      running[pid] = i;
    }
    if (!running.empty()) {
      int status = 0;
      pid_t pid = waitpid(-1, &status, 0);
      auto it = running.find(pid);
      if (it == running.end()) continue;
      const size_t i = it->second;
      running.erase(it);
      Result& r = results[i];
      const std::filesystem::path folder = folderOf(i);
      if (!ReadOutcome(LastLine(folder / "outcome.json"), r)) {
        const std::string why = Why(folder / "stderr.txt");
        r.result = why.find("in the build list") != std::string::npos ? "missing" : "error";
        r.why = why.empty() ? fmt::format("the runner ended with status {} and no outcome", status) : why;
      }
      done[i] = true;
    }
    // Lines come out in level order, each as soon as the ones before it are in.
    while (printed < toPlay.size() && done[toPlay[printed]]) {
      std::printf("%s\n", Line(results[toPlay[printed]]).c_str());
      std::fflush(stdout);
      ++printed;
    }
  }

  std::vector<Result> played;
  int successes = 0, missing = 0, caught = 0, tally = 0;
  const Result* lowest = nullptr;
  for (size_t i : toPlay) {
    const Result& r = results[i];
    played.push_back(r);
    if (r.result == "success") {
      ++successes;
      if (!lowest || r.hp * lowest->garage.fullHp < lowest->hp * r.garage.fullHp) lowest = &r;
    }
    if (r.result == "missing") ++missing;
    caught += r.mascots;
    tally += r.tableMascots;
  }
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  std::printf("check-levels: %d/%zu success, %zu failed, %d without a scene; mascots %d/%d; lowest HP left %s; "
              "%d jobs, %.0f s\n",
              successes, toPlay.size(), toPlay.size() - successes - missing, missing, caught, tally,
              lowest ? fmt::format("{} (level {})", Percent(lowest->hp, lowest->garage.fullHp), lowest->level).c_str()
                     : "-",
              jobs, seconds);
  int rising = 0;
  const std::vector<Curve> curves = Curves(played);
  for (const Curve& c : curves) {
    if (c.Holds()) ++rising;
    std::printf("check-levels: chapter %d (levels %d-%d): bot time %s\n", c.chapter, c.first, c.last,
                c.Text().c_str());
  }
  std::printf("check-levels: the bot time grows along %d/%zu chapters\n", rising, curves.size());
  if (options.report) {
    std::string why;
    std::error_code ec;
    if (options.report->has_parent_path()) std::filesystem::create_directories(options.report->parent_path(), ec);
    if (!Engine::AtomicFile::WriteAtomic(*options.report, Report(played, options), &why)) {
      std::fprintf(stderr, "check-levels: cannot write %s: %s\n", options.report->string().c_str(), why.c_str());
      return 2;
    }
    std::printf("check-levels: report in %s\n", options.report->string().c_str());
  }
  return successes == static_cast<int>(toPlay.size()) ? 0 : 1;
}

int LevelCheck::Main(const CommandLine& cli, const char* argv0) {
  Options options;
  std::string error;
  auto bad = [&](const std::string& why) {
    std::fprintf(stderr, "tumbleroad-run --check-levels: %s\n", why.c_str());
    return 2;
  };
  // The runs start this very program again, found through /proc where it can be.
  std::error_code ec;
  std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
  options.runner = ec ? std::string(argv0) : self.string();
  options.assetsDir = cli.Value("--assets");
  options.jobs = std::max(1u, std::thread::hardware_concurrency());
  if (!cli.Int("--jobs", 1, 256, options.jobs, &error)) return bad(error);
  if (!cli.Int("--frames", 1, 100000000, options.frames, &error)) return bad(error);
  if (auto range = cli.Value("--levels")) {
    int a = 0, b = 0;
    char dash = 0, rest = 0;
    const int n = std::sscanf(range->c_str(), "%d%c%d%c", &a, &dash, &b, &rest);
    if (n == 1) b = a;
    else if (n != 3 || dash != '-') return bad("--levels takes N or A-B, not \"" + *range + "\"");
    if (a < 1 || b < a) return bad("--levels takes levels from 1 upward, first to last, not \"" + *range + "\"");
    options.first = a;
    options.last = b;
  }
  if (auto order = cli.Value("--cars")) {
    options.carOrder.clear();
    std::stringstream list(*order);
    std::string item;
    while (std::getline(list, item, ',')) {
      char* end = nullptr;
      const long id = std::strtol(item.c_str(), &end, 10);
      if (item.empty() || *end != 0 || id < 0 || id > 1000) return bad("--cars takes car ids such as 0,3, not \"" + *order + "\"");
      options.carOrder.push_back(static_cast<int>(id));
    }
  }
  options.report = cli.Value("--report").value_or("docs/levels.md");
  options.workDir = std::filesystem::temp_directory_path() / fmt::format("tumbleroad-check-{}", getpid());

  const std::filesystem::path assets =
      options.assetsDir ? std::filesystem::path(*options.assetsDir) : Engine::Resources::DefaultRoot(argv0);
  if (!std::filesystem::is_directory(assets, ec)) return bad("no asset folder at " + assets.string());
  Engine::Resources::SetRoot(assets);
  const int code = Run(options);
  // The runs' folders are kept when something went wrong: their logs say what.
  if (code == 0) std::filesystem::remove_all(options.workDir, ec);
  else std::fprintf(stderr, "check-levels: the runs' data folders and logs are in %s\n", options.workDir.c_str());
  return code;
}
