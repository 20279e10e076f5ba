#pragma once
#include <functional>
#include <string>

namespace Engine {

enum class NetworkReachability { NotReachable = 0, ReachableViaCarrierDataNetwork = 1, ReachableViaLocalAreaNetwork = 2 };

// The device's internet connection. Nothing in the game sends network traffic: the local
// answer is the "network" setting of ads_sandbox.json (local-area network unless set).
class Reachability {
 public:
  static NetworkReachability internetReachability();
  // Whether the internet can be reached, answered through `result` (on the caller's
  // thread, at once): true unless the setting says "none".
  static void CheckConnection(const std::function<void(bool)>& result);
  // "wifi", "mobile" or "none"; false for anything else.
  static bool Parse(const std::string& text, NetworkReachability& reachability);
};

}  // namespace Engine
