/*
 * Registers the test panels with the UI registry under their names and layers, and turns the calls
 * made on them into a log that tests can query. Each overridden call ends in Record, which appends
 * "Class.Call" to the one list behind Events(), and Count reads that list back.
 */
#include "TestPanels.h"

#include <algorithm>

#include "ui/UIPanelRegistry.h"

namespace TestPanels {

using GameCore::UILayer;

REGISTER_UI_PANEL(PanelA, "TestPanels.PanelA", UILayer::Middle);
REGISTER_UI_PANEL(PanelB, "TestPanels.PanelB", UILayer::Middle);
REGISTER_UI_PANEL(PanelC, "TestPanels.PanelC", UILayer::High);
REGISTER_UI_PANEL(UIPanel_Debug, "TestPanels.UIPanel_Debug", UILayer::Mask);
REGISTER_UI_PANEL(Unlisted, "TestPanels.Unlisted", UILayer::Low);
REGISTER_UI_PANEL(NoTemplate, "TestPanels.NoTemplate", UILayer::Low);
REGISTER_UI_PANEL(WrongTemplate, "TestPanels.WrongTemplate", UILayer::Low);
REGISTER_UI_PANEL(TwoLayers, "TestPanels.TwoLayers", UILayer::High, UILayer::Low);
REGISTER_UI_PANEL(NoLayer, "TestPanels.NoLayer");

// Built on first use and shared by the whole process, so entries stay until a caller clears the
// list through the reference.
std::vector<std::string>& Events() {
  static std::vector<std::string> events;
  return events;
}

int Count(const std::string& event) { return static_cast<int>(std::count(Events().begin(), Events().end(), event)); }

void RecordingPanel::Record(const char* call) {
  // The inert template copy that serves for instantiation does not count.
  if (gameObject()->IsLive()) Events().push_back(std::string(Name()) + "." + call);
}

void RecordingPanel::Awake() { Record("Awake"); }
void RecordingPanel::OnEnable() { Record("OnEnable"); }
void RecordingPanel::OnDisable() { Record("OnDisable"); }
void RecordingPanel::Start() { Record("Start"); }
void RecordingPanel::OnDestroy() { Record("OnDestroy"); }

void RecordingPanel::Open() {
  // The base runs first, so calls it makes on this panel land in the list ahead of "Open".
  UIBasePanel::Open();
  ++opens;
  Record("Open");
}

void RecordingPanel::Close() {
  UIBasePanel::Close();
  ++closes;
  Record("Close");
}

void RecordingPanel::Reset() {
  ++resets;
  Record("Reset");
}

}  // namespace TestPanels
