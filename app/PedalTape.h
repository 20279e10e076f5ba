#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

// The two pedals of one frame.
struct PedalFrame {
  bool accelerator = false;
  bool brake = false;
  bool operator==(const PedalFrame&) const = default;
};

// The pedals of a run, frame by frame, stored as run-length segments:
//   {"format": "tumbleroad-pedals", "version": 1, "car": 0,
//    "segments": [[frames, accelerator, brake], ...]}
// accelerator and brake are 0/1 (or true/false); "car" is optional. Frames past the
// last segment have both pedals up.
// The JSON of a tape-like file; null with the reason, naming `what` and the file, in `error`.
std::optional<nlohmann::json> ReadTapeJson(const std::filesystem::path& file, const char* what, std::string* error);

class PedalTape {
 public:
  struct Segment {
    int frames = 0;
    PedalFrame pedals;
  };

  static constexpr const char* kFormat = "tumbleroad-pedals";
  static constexpr int kVersion = 1;

  // Null with the reason in `error` when the file is missing or not a tape.
  static std::optional<PedalTape> Load(const std::filesystem::path& file, std::string* error);
  static std::optional<PedalTape> Parse(const nlohmann::json& data, std::string* error);
  nlohmann::json ToJson() const;
  // An atomic write; false with the reason in `error`.
  bool Save(const std::filesystem::path& file, std::string* error) const;

  // Frames count from 1, as the runner counts them.
  PedalFrame At(int frame) const;
  void Append(PedalFrame pedals);
  int frameCount() const;
  const std::vector<Segment>& segments() const { return segments_; }

  std::optional<int> car;

 private:
  std::vector<Segment> segments_;
  // Where the last At() found its frame: the segment and the frames before it.
  mutable size_t cursor_ = 0;
  mutable int cursorStart_ = 0;
};
