// Writes to the key-value store in a loop until killed; the crash test kills it at
// random moments. It says "open" once the store is open; then each iteration commits
// "k<i>" = i, then "next" = i + 1, and only then reports "committed <i>" on stdout.
// With "background" after the folder its checkpoints run on the store's own thread,
// one every few commits, so kills land in them too.
#include <cstdio>
#include <string>

#include "engine/storage/KeyValueStore.h"

int main(int argc, char** argv) {
  if (argc != 2 && argc != 3) {
    std::fprintf(stderr, "usage: %s FOLDER [background]\n", argv[0]);
    return 2;
  }
  Engine::KeyValueStore store{std::filesystem::path(argv[1])};
  if (argc == 3 && std::string(argv[2]) == "background") store.CheckpointInBackground(8);
  if (!store.IsPersistent()) {
    std::fprintf(stderr, "kv_crash_writer: cannot open the store in %s\n", argv[1]);
    return 1;
  }
  std::printf("open\n");
  std::fflush(stdout);
  for (int i = store.GetInt("next", 0);; ++i) {
    if (!store.SetInt("k" + std::to_string(i), i) || !store.SetInt("next", i + 1)) {
      std::fprintf(stderr, "kv_crash_writer: write %d failed\n", i);
      return 1;
    }
    std::printf("committed %d\n", i);
    std::fflush(stdout);
  }
}
