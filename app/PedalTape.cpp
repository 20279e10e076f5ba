/*
 * Stores pedal input as run-length segments: a tape is read from JSON, asked for the pedals of one
 * frame, or built frame by frame and written out. Loading goes through ReadTapeJson and then
 * Parse, which returns a fully checked tape or nothing plus a reason, to which Load adds the file
 * name. Append grows the list at its end while At walks it from a remembered position, so both can
 * be used on one tape in turn.
 */
#include "app/PedalTape.h"

#include <nlohmann/json.hpp>

#include "engine/core/JsonText.h"
#include "engine/storage/AtomicFile.h"

namespace {

// 0/1 or false/true; anything else is not a pedal.
bool ReadPedal(const nlohmann::json& j, bool& out) {
  if (j.is_boolean()) {
    out = j.get<bool>();
    return true;
  }
  // Only the integers 0 and 1 pass. 1.0 is a float to the JSON library and is refused, as is 2;
  // `out` then stays as it was.
  if (j.is_number_integer() && (j.get<long long>() == 0 || j.get<long long>() == 1)) {
    out = j.get<long long>() == 1;
    return true;
  }
  return false;
}

}  // namespace

std::optional<nlohmann::json> ReadTapeJson(const std::filesystem::path& file, const char* what, std::string* error) {
  std::string why;
  auto text = Engine::AtomicFile::ReadAll(file, &why);
  if (!text) {
    *error = std::string("cannot read the ") + what + " " + file.string() + ": " + why;
    return std::nullopt;
  }
  std::optional<nlohmann::json> data = Engine::JsonText::Parse(*text, &why);
  if (!data) *error = std::string("the ") + what + " " + file.string() + " is not JSON: " + why;
  return data;
}

std::optional<PedalTape> PedalTape::Load(const std::filesystem::path& file, std::string* error) {
  std::optional<nlohmann::json> data = ReadTapeJson(file, "tape", error);
  if (!data) return std::nullopt;
  std::string why;
  auto tape = Parse(*data, &why);
  if (!tape) *error = "the tape " + file.string() + ": " + why;
  return tape;
}

std::optional<PedalTape> PedalTape::Parse(const nlohmann::json& data, std::string* error) {
  if (!data.is_object()) {
    *error = "expected an object with \"segments\"";
    return std::nullopt;
  }
  // A missing format or version is accepted, but one that is present must match exactly.
  if (auto f = data.find("format"); f != data.end() && (!f->is_string() || f->get<std::string>() != kFormat)) {
    *error = std::string("\"format\" must be \"") + kFormat + "\"";
    return std::nullopt;
  }
  if (auto v = data.find("version"); v != data.end() && (!v->is_number_integer() || v->get<long long>() != kVersion)) {
    *error = "only version " + std::to_string(kVersion) + " is known";
    return std::nullopt;
  }
  PedalTape tape;
  if (auto c = data.find("car"); c != data.end()) {
    if (!c->is_number_integer() || c->get<long long>() < 0 || c->get<long long>() > 1000000) {
      *error = "\"car\" must be a car id";
      return std::nullopt;
    }
    tape.car = static_cast<int>(c->get<long long>());
  }
  auto list = data.find("segments");
  if (list == data.end() || !list->is_array()) {
    *error = "needs \"segments\", a list of [frames, accelerator, brake]";
    return std::nullopt;
  }
  long long total = 0;
  for (size_t i = 0; i < list->size(); ++i) {
    const nlohmann::json& s = (*list)[i];
    Segment seg;
    const bool shaped = s.is_array() && s.size() == 3 && s[0].is_number_integer();
    long long frames = shaped ? s[0].get<long long>() : -1;
    // The shape is tested first because the three items may only be read from a list of that size.
    if (!shaped || frames < 1 || frames > 100000000 || !ReadPedal(s[1], seg.pedals.accelerator) ||
        !ReadPedal(s[2], seg.pedals.brake)) {
      *error = "segment " + std::to_string(i) + " is not [frames >= 1, 0 or 1, 0 or 1]: " + s.dump();
      return std::nullopt;
    }
    total += frames;
    // Each segment and the total are capped, so the cast below and the int sum in frameCount()
    // cannot overflow for a freshly parsed tape.
    if (total > 100000000) {
      *error = "more than 100000000 frames";
      return std::nullopt;
    }
    seg.frames = static_cast<int>(frames);
    tape.segments_.push_back(seg);
  }
  return tape;
}

nlohmann::json PedalTape::ToJson() const {
  nlohmann::json segments = nlohmann::json::array();
  for (const Segment& s : segments_)
    segments.push_back({s.frames, s.pedals.accelerator ? 1 : 0, s.pedals.brake ? 1 : 0});
  nlohmann::json out = {{"format", kFormat}, {"version", kVersion}};
  if (car) out["car"] = *car;
  out["segments"] = std::move(segments);
  return out;
}

bool PedalTape::Save(const std::filesystem::path& file, std::string* error) const {
  std::string why;
  if (Engine::AtomicFile::WriteAtomic(file, ToJson().dump() + "\n", &why)) return true;
  *error = "cannot write the tape " + file.string() + ": " + why;
  return false;
}

PedalFrame PedalTape::At(int frame) const {
  const int left = frame - 1;
  if (left < 0) return {};
  if (segments_.empty()) return {};
  // Frames are asked for in order: the search goes on from the last one's segment. It
  // stops at the last segment, which may still grow.
  if (left < cursorStart_) cursor_ = 0, cursorStart_ = 0;
  // With segments of 3 and 2 frames, frame 4 gives left 3: the loop steps over the first segment,
  // cursorStart_ becomes 3, and 3 < 3 + 2 picks the second. Frame 6 gives left 5, past the end, so
  // both pedals are up.
  while (cursor_ + 1 < segments_.size() && left >= cursorStart_ + segments_[cursor_].frames)
    cursorStart_ += segments_[cursor_++].frames;
  return left < cursorStart_ + segments_[cursor_].frames ? segments_[cursor_].pedals : PedalFrame{};
}

void PedalTape::Append(PedalFrame pedals) {
  // Equal neighbours merge, so 60 frames of the same pedals in a row add one segment of 60.
  if (!segments_.empty() && segments_.back().pedals == pedals) {
    ++segments_.back().frames;
    return;
  }
  segments_.push_back({1, pedals});
}

int PedalTape::frameCount() const {
  int n = 0;
  for (const Segment& s : segments_) n += s.frames;
  return n;
}
