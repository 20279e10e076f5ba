// Saves the profile in a loop until killed; the crash test kills it at random moments.
// It says "open" once the profile is loaded; then each iteration adds one gold, which
// saves "user.dat", and only then reports "saved <gold>" on stdout.
//   --background  saves on the save writer's thread, and waits for each to land
//   --quit        queues saves on the writer's thread without waiting ("queued <gold>"),
//                 then quits as the game does ("quitting <gold>"), waiting for the last
//                 write ("quit <gold>"), and idles until killed
#include <chrono>
#include <cstdio>
#include <cstring>
#include <exception>
#include <thread>

#include "engine/core/Debug.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/SaveWriter.h"
#include "game/Profile.h"

int main(int argc, char** argv) {
  const char* mode = argc == 3 ? argv[2] : "";
  if ((argc != 2 && argc != 3) || (argc == 3 && std::strcmp(mode, "--background") && std::strcmp(mode, "--quit"))) {
    std::fprintf(stderr, "usage: %s FOLDER [--background | --quit]\n", argv[0]);
    return 2;
  }
  const bool background = argc == 3;
  const bool quit = background && std::strcmp(mode, "--quit") == 0;
  Engine::Debug::SetQuiet(true);
  Engine::DataFolder::Set(argv[1]);
  GameCode::Profile::writeInBackground = background;
  try {
    GameCode::Profile profile;
    std::printf("open %d\n", profile.Gold());
    std::fflush(stdout);
    if (quit) {
      for (int i = 0; i < 200; ++i) {
        profile.AddGold(1);
        std::printf("queued %d\n", profile.Gold());
        std::fflush(stdout);
      }
      std::printf("quitting %d\n", profile.Gold());
      std::fflush(stdout);
      Engine::SaveWriter::Get().Drain();
      std::printf("quit %d\n", profile.Gold());
      std::fflush(stdout);
      for (;;) std::this_thread::sleep_for(std::chrono::seconds(1));
    }
    for (;;) {
      profile.AddGold(1);
      if (background) Engine::SaveWriter::Get().Drain();
      std::printf("saved %d\n", profile.Gold());
      std::fflush(stdout);
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "profile_save_writer: %s\n", e.what());
    return 1;
  }
}
