#pragma once
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/sdk/LocalMaxSdk.h"

namespace Engine {

class Button;
class Image;
class Text;

// The full-screen ad of the local ad network: a card advertising one of the game's own
// cars or levels, a countdown in real time (game time is stopped under it), and a close
// button once the ad has run its length. A rewarded ad also offers "Skip", which closes
// it at once and pays nothing. Return or Escape press the close button when it shows.
class HouseAdOverlay : public Behaviour {
 public:
  // One card a line each: its headline, its line of text and its picture (sprite path).
  std::vector<std::string> titles;
  std::vector<std::string> lines;
  std::vector<std::string> sprites;

  void Setup(LocalMaxSdk::Kind kind, const std::string& unit, float length, int card);
  void Update() override;
  void Describe(Fields& fields) override;

  // The buttons a player presses; the close button is inactive until the ad may close.
  Button* closeButton() const;
  Button* skipButton() const;
  bool canClose() const { return elapsed_ >= length_; }
  LocalMaxSdk::Kind kind() const { return kind_; }
  float elapsed() const { return elapsed_; }
  const std::string& title() const { return title_; }

  // What the buttons do; also callable from code as a press would.
  void Close();
  void Skip();

 private:
  void Finish(bool watched);
  void Refresh();

  LocalMaxSdk::Kind kind_ = LocalMaxSdk::Kind::Interstitial;
  std::string unit_;
  std::string title_;
  float length_ = 5;
  float elapsed_ = 0;
  bool done_ = false;
  int shownSecond_ = -1;
};

}  // namespace Engine
