#include "engine/sdk/Reachability.h"

#include <atomic>

namespace Engine {

namespace {
std::atomic<NetworkReachability> current{NetworkReachability::ReachableViaLocalAreaNetwork};
}

NetworkReachability Reachability::internetReachability() { return current.load(); }

void Reachability::SetInternetReachability(NetworkReachability reachability) { current = reachability; }

bool Reachability::Parse(const std::string& text, NetworkReachability& reachability) {
  if (text == "wifi") reachability = NetworkReachability::ReachableViaLocalAreaNetwork;
  else if (text == "mobile") reachability = NetworkReachability::ReachableViaCarrierDataNetwork;
  else if (text == "none") reachability = NetworkReachability::NotReachable;
  else return false;
  return true;
}

}  // namespace Engine
