// Saves the profile in a loop until killed; the crash test kills it at random moments.
// It says "open" once the profile is loaded; then each iteration adds one gold, which
// saves "user.dat", and only then reports "saved <gold>" on stdout.
#include <cstdio>
#include <exception>

#include "engine/core/Debug.h"
#include "engine/storage/DataFolder.h"
#include "game/Profile.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
    return 2;
  }
  Engine::Debug::SetQuiet(true);
  Engine::DataFolder::Set(argv[1]);
  try {
    GameCode::Profile profile;
    std::printf("open %d\n", profile.Gold());
    std::fflush(stdout);
    for (;;) {
      profile.AddGold(1);
      std::printf("saved %d\n", profile.Gold());
      std::fflush(stdout);
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "profile_save_writer: %s\n", e.what());
    return 1;
  }
}
