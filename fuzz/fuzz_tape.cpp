// Pedal tapes as --tape reads them; a tape that loads plays back and saves the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "app/PedalTape.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzSupport::Quiet();
  FuzzSupport::Write("tape.json", std::string_view(reinterpret_cast<const char*>(data), size));
  std::string error;
  auto tape = PedalTape::Load(FuzzSupport::Scratch() / "tape.json", &error);
  if (!tape) {
    if (error.empty()) std::abort();  // a refusal always says why
    return 0;
  }
  const int frames = tape->frameCount();
  (void)tape->At(frames);
  (void)tape->At(frames + 1);
  auto back = PedalTape::Parse(tape->ToJson(), &error);
  if (!back || back->ToJson() != tape->ToJson() || back->frameCount() != frames) std::abort();
  return 0;
}
