#pragma once
#include <string>

#include "TestPanels.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "support/EngineFixture.h"
#include "ui/GameUIManager.h"

namespace TestPanels {

// A scratch asset folder with a panel configuration and templates, and a manager made
// from a UI root template like the game's.
class PanelTest : public TestSupport::EngineTest {
 protected:
  static constexpr const char* kConfig = R"({"AllPanelInfo": [
    {"AssemblyName": "TestPanels.PanelA", "Path": "Prefabs/UI/PanelA", "UILayer": "Middle"},
    {"AssemblyName": "Nobody.KnowsThisPanel", "Path": "Prefabs/UI/Nothing", "UILayer": "Low"},
    {"AssemblyName": "TestPanels.PanelB", "Path": "Prefabs/UI/PanelB", "UILayer": "Middle"},
    {"AssemblyName": "TestPanels.PanelC", "Path": "Prefabs/UI/PanelC", "UILayer": "Effect"},
    {"AssemblyName": "TestPanels.UIPanel_Debug", "Path": "Prefabs/UI/UIPanel_Debug", "UILayer": "Mask"},
    {"AssemblyName": "TestPanels.NoTemplate", "Path": "Prefabs/UI/Missing", "UILayer": "Low"},
    {"AssemblyName": "TestPanels.WrongTemplate", "Path": "Prefabs/UI/PanelA", "UILayer": "Low"}
  ]})";

  void SetUp() override {
    EngineTest::SetUp();
    Events().clear();
    for (const char* name : {"PanelA", "PanelB", "PanelC", "UIPanel_Debug"}) WritePanelTemplate(name);
    WriteFile("Prefabs/UIRoot.json", R"({
      "name": "UIRoot", "transform": {"type": "RectTransform"},
      "components": [{"type": "Engine.Canvas"}, {"type": "Engine.CanvasScaler"}, {"type": "GameCore.GameUIManager"}],
      "children": [
        {"name": "UICamera", "components": [{"type": "Engine.Camera"}]},
        {"name": "Low", "transform": {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0], "scale": [0.5, 0.5, 1]}},
        {"name": "Middle", "transform": {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}},
        {"name": "High", "transform": {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}},
        {"name": "Effect", "transform": {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}},
        {"name": "Mask", "transform": {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}}
      ]})");
    UseScratchAssets();
  }

  // A panel 800 x 600 at the centre, placed off zero in the file so that creation has
  // to reset it, with a plain child node for the node-form transitions.
  void WritePanelTemplate(const std::string& name) {
    WriteFile("Prefabs/UI/" + name + ".json", R"({"name": ")" + name + R"(Template",
      "transform": {"type": "RectTransform", "sizeDelta": [800, 600], "position": [40, 30]},
      "components": [{"type": "TestPanels.)" + name +
                                                  R"("}],
      "children": [{"name": "Node", "transform": {"type": "RectTransform", "sizeDelta": [200, 100]}}]})");
  }

  // Builds the manager (its Awake reads the configuration) and runs its first frame.
  GameCore::GameUIManager* MakeManager(const std::string& config = kConfig) {
    WriteFile("UIPanelConfig.json", config);
    Engine::Resources::UnloadAll();
    Engine::GameObject* root = Engine::Resources::Load<Engine::GameObject>("Prefabs/UIRoot");
    if (!root) return nullptr;
    Engine::GameObject* copy = Engine::Instantiate(*root);
    Frames(1);
    return copy->GetComponent<GameCore::GameUIManager>();
  }

  Engine::Transform* LayerNode(GameCore::GameUIManager& manager, GameCore::UILayer layer) {
    return manager.UILayerDict().at(layer).get();
  }
};

}  // namespace TestPanels
