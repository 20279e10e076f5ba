/*
 * Answers questions about connectivity from the sandbox configuration instead of the device,
 * looked up again on each call, and CheckConnection replies before it returns.
 */
#include "engine/sdk/Reachability.h"

#include "engine/sdk/AdsSandbox.h"

namespace Engine {

NetworkReachability Reachability::internetReachability() {
  // This default survives when Parse rejects the text, since Parse leaves its output untouched on
  // failure.
  NetworkReachability reachability = NetworkReachability::ReachableViaLocalAreaNetwork;
  Parse(AdsSandbox::Get().network, reachability);
  return reachability;
}

void Reachability::CheckConnection(const std::function<void(bool)>& result) {
  if (result) result(internetReachability() != NetworkReachability::NotReachable);
}

bool Reachability::Parse(const std::string& text, NetworkReachability& reachability) {
  if (text == "wifi") reachability = NetworkReachability::ReachableViaLocalAreaNetwork;
  else if (text == "mobile") reachability = NetworkReachability::ReachableViaCarrierDataNetwork;
  else if (text == "none") reachability = NetworkReachability::NotReachable;
  else return false;
  return true;
}

}  // namespace Engine
