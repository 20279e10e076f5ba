#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "ui/IUIHideMode.h"
#include "ui/IUIShowMode.h"
#include "ui/UIBasePanel.h"
#include "ui/UIHide_Default.h"
#include "ui/UILayer.h"
#include "ui/UIShow_Default.h"

namespace Engine {
class Camera;
}

namespace GameCore {

// The single owner of every panel. Callers name a panel class; the manager creates its
// one instance from the template the panel configuration ("UIPanelConfig") gives, under
// the layer node it names, shows and hides it, and destroys an instance that has stayed
// closed for its auto-destroy time.
//
// The manager's object has the five layer nodes as direct children, named after the
// UILayer members, and the UI camera among its descendants. The configuration is
//   {"AllPanelInfo": [{"AssemblyName": "GameCode.UIPanel_Main",
//                      "Path": "Prefabs/UI/UIPanel_Main", "UILayer": "Low"}, ...]}
// naming classes registered with REGISTER_UI_PANEL; names it does not know are skipped.
class GameUIManager : public Engine::Behaviour {
 public:
  // One auto-destroy countdown of a closed panel.
  struct AutoHideEntry {
    std::type_index type;
    float remaining;
    float full;
  };

  static GameUIManager* Instance() { return _instance.get(); }
  const std::map<UILayer, Engine::Ref<Engine::Transform>>& UILayerDict() const { return _uiLayerDict; }
  Engine::Camera* Camera() const { return _camera.get(); }

  // Opening an open panel only resets it. The show starts before the call returns; with
  // the default mode the panel's Open() has run by then.
  template <class T>
  T* OpenPanel() {
    return OpenPanel<T>(UIShow_Default(), 0);
  }
  template <class T>
  T* OpenPanel(const IUIShowMode& showMode, float duration) {
    return static_cast<T*>(OpenPanel(typeid(T), &FindPanel<T>, showMode, duration));
  }

  // The panel leaves the open set at once; the hide mode then runs.
  template <class T>
  void ClosePanel() {
    ClosePanel<T>(UIHide_Default(), 0);
  }
  template <class T>
  void ClosePanel(const IUIHideMode& hideMode, float duration) {
    ClosePanel(typeid(T), hideMode, duration);
  }
  // Closes, then destroys the instance once it has stayed closed for `autoHideTime`
  // seconds of game time. The countdown is added even when the panel was not open.
  template <class T>
  void ClosePanel(float autoHideTime) {
    ClosePanel<T>(UIHide_Default(), 0, autoHideTime);
  }
  template <class T>
  void ClosePanel(const IUIHideMode& hideMode, float duration, float autoHideTime) {
    ClosePanel(typeid(T), hideMode, duration);
    AddAutoHide(typeid(T), autoHideTime);
  }

  // The instance, open or hidden; a new one is created hidden. Neither opens nor resets.
  template <class T>
  T* GetPanel() {
    return static_cast<T*>(GetPanel(typeid(T), &FindPanel<T>));
  }
  template <class T>
  bool IsActionPanel() const {
    return IsActionPanel(typeid(T));
  }

  // Closes every open panel but the debug panel, without transitions.
  void DebugClose();

  // The layer a class declares (Low, with an error, when it declares none).
  static UILayer GetPanelLayer(std::type_index type);

  // ---- by class identity: what the templates above call ----
  using PanelFinder = UIBasePanel* (*)(Engine::GameObject&);
  UIBasePanel* OpenPanel(std::type_index type, PanelFinder finder, const IUIShowMode& showMode, float duration);
  void ClosePanel(std::type_index type, const IUIHideMode& hideMode, float duration);
  UIBasePanel* GetPanel(std::type_index type, PanelFinder finder);
  bool IsActionPanel(std::type_index type) const;
  // The instance when one exists; never creates.
  UIBasePanel* FindInstance(std::type_index type) const;
  const std::vector<AutoHideEntry>& AutoHideList() const { return _autoHideList; }
  // The configured template path, or "" when the configuration does not list the class.
  std::string ConfiguredPath(std::type_index type) const;

  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  template <class T>
  static UIBasePanel* FindPanel(Engine::GameObject& object) {
    static_assert(std::is_base_of_v<UIBasePanel, T>, "panels derive from UIBasePanel");
    return object.GetComponent<T>();
  }

  void ReadConfig();
  UIBasePanel* CreatePanel(std::type_index type, PanelFinder finder);
  void AddAutoHide(std::type_index type, float autoHideTime);

  static inline Engine::Ref<GameUIManager> _instance;

  std::map<std::type_index, std::string> _allUIPanelPathDict;
  std::map<std::type_index, UILayer> _allUIPanelLayerDict;
  std::map<std::type_index, Engine::Ref<UIBasePanel>> _allUIPanel;
  std::map<std::type_index, Engine::Ref<UIBasePanel>> _activatePanel;
  std::map<UILayer, Engine::Ref<Engine::Transform>> _uiLayerDict;
  std::vector<AutoHideEntry> _autoHideList;
  std::vector<std::int32_t> _deleteList;
  Engine::Ref<Engine::Camera> _camera;
};

}  // namespace GameCore
