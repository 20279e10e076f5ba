#pragma once
#include <string>

namespace Engine {

enum class NetworkReachability { NotReachable = 0, ReachableViaCarrierDataNetwork = 1, ReachableViaLocalAreaNetwork = 2 };

// The device's internet reachability. Nothing in the game sends network traffic: the
// local answer is a setting ("network" in ads_sandbox.json), local-area network unless set.
class Reachability {
 public:
  static NetworkReachability internetReachability();
  static void SetInternetReachability(NetworkReachability reachability);
  // "wifi", "mobile" or "none"; false for anything else.
  static bool Parse(const std::string& text, NetworkReachability& reachability);
};

}  // namespace Engine
