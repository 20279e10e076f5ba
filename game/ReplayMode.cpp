/*
 * Holds the state of one film at a time in static members that Begin sets, while the frames of
 * taps noted in play gather in a separate list until TakeTaps hands them over.
 */
#include "game/ReplayMode.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "engine/core/Time.h"

namespace GameCode {

void ReplayMode::Begin(Film film) {
  // Copied before the move below, which would leave the list unspecified.
  s_due = film.guides;
  s_film = std::move(film);
  s_tap = false;
  s_mismatch.reset();
}

void ReplayMode::End() {
  s_film.reset();
  s_tap = false;
  s_mismatch.reset();
}

bool ReplayMode::GuideDue(int type) { return std::find(s_due.begin(), s_due.end(), type) != s_due.end(); }

void ReplayMode::GuideDone(int type) { std::erase(s_due, type); }

void ReplayMode::NoteTap() {
  const int frame = Engine::Time::frameCount();
  // A second tap in the same frame adds nothing.
  if (s_taps.empty() || s_taps.back() != frame) s_taps.push_back(frame);
}

std::vector<int> ReplayMode::TakeTaps() { return std::exchange(s_taps, {}); }

std::string ReplayMode::MismatchText(int second) {
  char text[160];
  // Second 125 reads as 2:05.
  std::snprintf(text, sizeof text,
                "This replay left the recorded road at %d:%02d: the level or its tables changed since it was recorded",
                second / 60, second % 60);
  return text;
}

}  // namespace GameCode
