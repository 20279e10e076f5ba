/*
 * Gives a fuzz process its own scratch folder, made on first use, and writes input files into it.
 */
#include "fuzz/FuzzSupport.h"

#include <unistd.h>

#include <cstdlib>
#include <fstream>

#include "engine/core/Debug.h"

namespace FuzzSupport {

namespace {
std::filesystem::path MakeScratch() {
  // The process id keeps targets running at the same time out of each other's folders.
  std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("tumbleroad-fuzz-" + std::to_string(getpid()));
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  // The exit handler must be a plain function, so it cannot capture the path; this static, built
  // before the handler is registered, outlives it.
  static const std::filesystem::path kept = folder;
  std::atexit([] {
    std::error_code ec;
    std::filesystem::remove_all(kept, ec);
  });
  return folder;
}
}  // namespace

const std::filesystem::path& Scratch() {
  static const std::filesystem::path folder = MakeScratch();
  return folder;
}

void Write(const std::string& relative, std::string_view text) {
  std::filesystem::path path = Scratch() / relative;
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary | std::ios::trunc).write(text.data(), static_cast<std::streamsize>(text.size()));
}

void Quiet() { Engine::Debug::SetQuiet(true); }

}  // namespace FuzzSupport
