#pragma once

namespace Engine {

// The memory this process holds in RAM (resident set), in kilobytes; 0 where the
// platform does not say. For soak runs that watch for leaks.
long ResidentKilobytes();

}  // namespace Engine
