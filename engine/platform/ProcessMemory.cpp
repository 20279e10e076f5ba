#include "engine/platform/ProcessMemory.h"

#include <cstdio>

#if defined(__linux__)
#include <unistd.h>
#endif

namespace Engine {

long ResidentKilobytes() {
#if defined(__linux__)
  // The second figure of statm is the resident set, in pages.
  std::FILE* file = std::fopen("/proc/self/statm", "r");
  if (!file) return 0;
  long size = 0, resident = 0;
  const int read = std::fscanf(file, "%ld %ld", &size, &resident);
  std::fclose(file);
  if (read != 2) return 0;
  return resident * (sysconf(_SC_PAGESIZE) / 1024);
#else
  return 0;
#endif
}

}  // namespace Engine
