#pragma once
#include <string>

// What headless runs do about full-screen ads: press the close button when it appears,
// as a player would (a pointer press on it), and count the ads that reached the screen.
class AdRunner {
 public:
  // Before each frame: queues the press when an ad's close button shows.
  void BeforeFrame();
  // Ads shown so far in this run.
  int shown() const;
  // Asks the ad manager, once it is up, for an ad: "interstitial", "rewarded" or "force".
  void Request(const std::string& kind) { request_ = kind; }
  static bool KnownRequest(const std::string& kind);

 private:
  std::string request_;
  bool pressed_ = false;
};
