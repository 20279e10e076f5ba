#pragma once
#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace GameCode {

// A kept run played again as a film. While one plays, the level's car and its part levels
// are the recording's, the pedals come from its tape and from no device, and nothing the
// run does belongs to the player: no gold, no unlocks, no guide flags, no save of
// "user.dat", no ads and no analytics.
class ReplayMode {
 public:
  struct Film {
    int car = 0;
    // Engine, hang, body and turbine levels as recorded; none: as the store holds them.
    std::optional<std::array<int, 4>> parts;
    bool superStart = false;
    // The in-level guide steps the recorded run began with (GuidType values), and the
    // frames, counted from the car's first frame, in which a tap moved the game on (a
    // guide step, or the end of the finish's slow motion).
    std::vector<int> guides;
    std::vector<int> taps;
    // The endless road's seed as recorded; none on a numbered level.
    std::optional<unsigned> roadSeed;
  };

  static bool Active() { return s_film.has_value(); }
  // The film playing now, or null.
  static const Film* Current() { return s_film ? &*s_film : nullptr; }
  static void Begin(Film film);
  static void End();

  // Whether this frame holds a recorded tap (set by the film's player).
  static bool TapDue() { return s_tap; }
  static void SetTapDue(bool due) { s_tap = due; }
  // In a film, the guide steps still due as the recorded run saw them: a step done in the
  // film is done for the film only.
  static bool GuideDue(int type);
  static void GuideDone(int type);
  // In play, the frames in which a tap moved the game on, for the run's recording.
  static void NoteTap();
  static std::vector<int> TakeTaps();

  // The first second whose state left the recording, told on the HUD; none while all match.
  static std::optional<int> Mismatch() { return s_mismatch; }
  static void ReportMismatch(int second) {
    if (!s_mismatch) s_mismatch = second;
  }
  static std::string MismatchText(int second);

  // What the window's app plays films with. Without it (tools, most tests) no Replay button
  // shows.
  struct Host {
    // Whether the run just finished on this level was kept and can be played.
    std::function<bool()> canReplay;
    // Plays the run just finished.
    std::function<void()> play;
    // The player leaves the film (Escape, the exit button, Start).
    std::function<void()> leave;
    // The film's level reached its result.
    std::function<void()> finished;
  };
  static void SetHost(Host host) { s_host = std::move(host); }
  static bool CanReplay() { return s_host.canReplay && s_host.play && s_host.canReplay(); }
  static void Play() {
    if (CanReplay()) s_host.play();
  }
  // False when nothing plays films here (the caller leaves the level itself).
  static bool Leave() {
    if (!s_host.leave) return false;
    s_host.leave();
    return true;
  }
  static void Finished() {
    if (s_host.finished) s_host.finished();
  }

 private:
  static inline std::optional<Film> s_film;
  static inline bool s_tap = false;
  static inline std::optional<int> s_mismatch;
  static inline std::vector<int> s_due;
  static inline std::vector<int> s_taps;
  static inline Host s_host;
};

}  // namespace GameCode
