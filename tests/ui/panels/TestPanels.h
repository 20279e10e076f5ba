#pragma once
#include <string>
#include <vector>

#include "ui/UIBasePanel.h"

// Panels for the manager tests: each records what the manager and the engine call on it.
namespace TestPanels {

// Every call on every test panel, in order, as "Class.Call".
std::vector<std::string>& Events();
int Count(const std::string& event);

class RecordingPanel : public GameCore::UIBasePanel {
 public:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Start() override;
  void OnDestroy() override;
  void Open() override;
  void Close() override;
  void Reset() override;

  int opens = 0;
  int closes = 0;
  int resets = 0;

 protected:
  virtual const char* Name() const = 0;

 private:
  void Record(const char* call);
};

class PanelA : public RecordingPanel {
  const char* Name() const override { return "PanelA"; }
};
class PanelB : public RecordingPanel {
  const char* Name() const override { return "PanelB"; }
};
// Listed under another layer than the one it declares.
class PanelC : public RecordingPanel {
  const char* Name() const override { return "PanelC"; }
};
class UIPanel_Debug : public RecordingPanel {
  const char* Name() const override { return "UIPanel_Debug"; }
};
// Registered, not listed in the configuration.
class Unlisted : public RecordingPanel {
  const char* Name() const override { return "Unlisted"; }
};
// Listed, with a template path that holds nothing.
class NoTemplate : public RecordingPanel {
  const char* Name() const override { return "NoTemplate"; }
};
// Listed, with a template whose root carries another panel class.
class WrongTemplate : public RecordingPanel {
  const char* Name() const override { return "WrongTemplate"; }
};
class TwoLayers : public RecordingPanel {
  const char* Name() const override { return "TwoLayers"; }
};
class NoLayer : public RecordingPanel {
  const char* Name() const override { return "NoLayer"; }
};

}  // namespace TestPanels
