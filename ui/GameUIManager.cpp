/*
 * Creates, shows, hides and destroys UI panels, keyed by their class. ReadConfig fills the path
 * and layer tables that CreatePanel later reads. _allUIPanel holds each created instance, open or
 * hidden, and _activatePanel those now open, so closing only takes a panel out of the second.
 * Update counts down the closed panels given an auto-destroy time and drops their instances, after
 * which the next opening creates a new one. Awake has to run before any panel is opened, as it
 * builds the tables and the layer nodes.
 */
#include "ui/GameUIManager.h"

#include <stdexcept>
#include <nlohmann/json.hpp>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "framework/Message.h"
#include "framework/ResManager.h"
#include "ui/UIPanelRegistry.h"

namespace GameCore {

REGISTER_COMPONENT(GameUIManager, "GameCore.GameUIManager");

namespace {

constexpr const char* kConfigPath = "UIPanelConfig";

// Replaces the first "{0}" only; a text without one comes back unchanged.
std::string Format(std::string text, const std::string& value) {
  auto at = text.find("{0}");
  if (at != std::string::npos) text.replace(at, 3, value);
  return text;
}

}  // namespace

void GameUIManager::Awake() {
  _instance = this;
  _camera = GetComponentInChildren<Engine::Camera>();
  ReadConfig();
  for (int i = 0; i < UILayerCount; ++i) {
    auto layer = static_cast<UILayer>(i);
    Engine::GameObject* node = nullptr;
    // Only direct children are searched, and the first with a matching name wins.
    for (int c = 0; c < transform()->childCount() && !node; ++c) {
      Engine::GameObject* child = transform()->GetChild(c)->gameObject();
      if (child->name() == UILayerName(layer)) node = child;
    }
    if (!node) {
      // Panels of this layer then go straight under the manager.
      Message::Error(std::string("GameUIManager has no layer node named ") + UILayerName(layer));
      continue;
    }
    _uiLayerDict[layer] = node->transform();
  }
}

// Without a usable list both tables stay empty, and CreatePanel then throws for every class.
void GameUIManager::ReadConfig() {
  const nlohmann::json* config = Engine::Resources::LoadJson(kConfigPath);
  if (!config || !config->is_object() || !config->contains("AllPanelInfo") || !config->at("AllPanelInfo").is_array()) {
    Message::Error("UIPanelConfig is missing or has no AllPanelInfo list; no panel can be opened");
    return;
  }
  const nlohmann::json& all = config->at("AllPanelInfo");
  Message::Log("allPanelData.Count" + std::to_string(all.size()));
  // A broken entry stops the reading there; the entries before it stay usable.
  for (size_t i = 0; i < all.size(); ++i) {
    const nlohmann::json& item = all[i];
    // Throws on a missing or non-text field, which the catch below turns into the end of the
    // reading.
    auto text = [&](const char* key) -> std::string {
      if (!item.is_object() || !item.contains(key) || !item.at(key).is_string())
        throw std::runtime_error(std::string("no text ") + key);
      return item.at(key).get<std::string>();
    };
    try {
      std::string assemblyName = text("AssemblyName");
      std::string path = text("Path");
      std::string layerName = text("UILayer");
      const UIPanelRegistry::Entry* entry = UIPanelRegistry::Find(assemblyName);
      // An unregistered class is skipped before its layer name is checked, so a bad layer there
      // does not stop the reading. A missing field still does, since all three texts are fetched
      // first.
      if (!entry) continue;
      std::optional<UILayer> layer = ParseUILayer(layerName);
      if (!layer) throw std::runtime_error(assemblyName + " names no UI layer \"" + layerName + "\"");
      if (_allUIPanelPathDict.count(entry->type)) throw std::runtime_error(assemblyName + " is listed twice");
      // Both tables are written only after every check has passed, so they hold the same classes;
      // CreatePanel relies on this when it looks up the layer.
      _allUIPanelPathDict.emplace(entry->type, path);
      _allUIPanelLayerDict.emplace(entry->type, *layer);
    } catch (const std::exception& e) {
      Message::Error("UIPanelConfig entry " + std::to_string(i) + ": " + e.what() +
                     "; the entries after it are not read");
      break;
    }
  }
  Message::Log("uimanager开始pat完成   数量为" + std::to_string(_allUIPanelPathDict.size()));
}

void GameUIManager::Start() {
  for (auto& [layer, node] : _uiLayerDict)
    if (node) node->SetLocalScale(Engine::Vector3::one());
}

// Three cases: an open panel is only reset and the show mode ignored, a hidden instance is shown
// again, and otherwise a new one is created. If creation throws, the open set gains no entry.
UIBasePanel* GameUIManager::OpenPanel(std::type_index type, PanelFinder finder, const IUIShowMode& showMode,
                                      float duration) {
  if (auto open = _activatePanel.find(type); open != _activatePanel.end()) {
    if (UIBasePanel* panel = open->second.get()) {
      panel->Reset();
      return panel;
    }
    _activatePanel.erase(open);  // destroyed behind the manager's back
  }
  UIBasePanel* panel = FindInstance(type);
  if (!panel) {
    panel = CreatePanel(type, finder);
    // Entered before the show, so code that the show runs already finds a new panel open; a reused
    // instance is entered only after its show.
    _activatePanel[type] = panel;
    showMode.Show(*panel, duration);
    return panel;
  }
  showMode.Show(*panel, duration);
  _activatePanel[type] = panel;
  return panel;
}

void GameUIManager::ClosePanel(std::type_index type, const IUIHideMode& hideMode, float duration) {
  UIBasePanel* panel = nullptr;
  if (auto open = _activatePanel.find(type); open != _activatePanel.end()) {
    panel = open->second.get();
    // The entry outlived its instance, so it is dropped and the panel treated as not open.
    if (!panel) _activatePanel.erase(open);
  }
  if (!panel) {
    Message::Log(Format("类型{0}的ui面板未显示，不需要隐藏", UIPanelRegistry::NameOf(type)));
    return;
  }
  panel->MarkClosing();
  hideMode.Hide(*panel, duration);
  // Erased by type rather than through the iterator found above, as the hide may have called back
  // into the manager and changed the map.
  _activatePanel.erase(type);
}

UIBasePanel* GameUIManager::GetPanel(std::type_index type, PanelFinder finder) {
  if (UIBasePanel* panel = FindInstance(type)) return panel;
  UIBasePanel* panel = CreatePanel(type, finder);
  // The new instance is not put in the open set, so a later OpenPanel finds it and shows it.
  panel->gameObject()->SetActive(false);
  return panel;
}

bool GameUIManager::IsActionPanel(std::type_index type) const {
  auto open = _activatePanel.find(type);
  // An entry whose instance has been destroyed counts as closed.
  return open != _activatePanel.end() && open->second;
}

UIBasePanel* GameUIManager::FindInstance(std::type_index type) const {
  auto it = _allUIPanel.find(type);
  return it == _allUIPanel.end() ? nullptr : it->second.get();
}

std::string GameUIManager::ConfiguredPath(std::type_index type) const {
  auto it = _allUIPanelPathDict.find(type);
  return it == _allUIPanelPathDict.end() ? std::string() : it->second;
}

void GameUIManager::DebugClose() {
  // A snapshot: a panel's Close may call back into the manager.
  auto open = _activatePanel;
  // Types are collected first and erased after the loop; the instances stay in _allUIPanel and can
  // be opened again.
  std::vector<std::type_index> closed;
  for (auto& [type, panel] : open) {
    if (UIPanelRegistry::ShortNameOf(type) == "UIPanel_Debug") continue;
    if (panel) {
      panel->MarkClosing();
      panel->Close();
    }
    closed.push_back(type);
  }
  for (auto& type : closed) _activatePanel.erase(type);
}

UILayer GameUIManager::GetPanelLayer(std::type_index type) {
  const UIPanelRegistry::Entry* entry = UIPanelRegistry::Find(type);
  const std::string name = UIPanelRegistry::NameOf(type);
  if (!entry || entry->layers.empty()) {
    Message::Error(Format("未给{0}添加uiLayer特性,默认分配low", name));
    return UILayer::Low;
  }
  if (entry->layers.size() > 1) Message::Error(Format("{0}多层分配uiLayer特性,默认使用第一个", name));
  return entry->layers.front().layer;
}

UIBasePanel* GameUIManager::CreatePanel(std::type_index type, PanelFinder finder) {
  const std::string name = UIPanelRegistry::NameOf(type);
  auto path = _allUIPanelPathDict.find(type);
  if (path == _allUIPanelPathDict.end()) throw std::out_of_range("UIPanelConfig does not list the panel " + name);
  // The layer used is the one from the configuration, not the one the class declares through
  // GetPanelLayer.
  UILayer layer = _allUIPanelLayerDict.at(type);
  Engine::GameObject* original = ResManager::Instance()->SyncLoadAsset<Engine::GameObject>(path->second);
  if (!original)
    throw std::runtime_error("the panel template \"" + path->second + "\" of " + name + " could not be loaded");

  auto node = _uiLayerDict.find(layer);
  // Falls back to the manager's own transform when the layer node was not found in Awake or has
  // since been destroyed.
  Engine::Transform* parent = node != _uiLayerDict.end() && node->second ? node->second.get() : transform();
  Engine::GameObject* object =
      Engine::Instantiate(*original, Engine::Vector3::zero(), Engine::Quaternion::identity(), parent);
  object->transform()->SetLocalPosition(Engine::Vector3::zero());
  object->SetName(UIPanelRegistry::ShortNameOf(type));
  UIBasePanel* panel = finder(*object);
  if (!panel) {
    // The copy is already in the scene, so it must be removed before throwing or it would stay
    // there with no owner.
    Engine::Destroy(object);
    throw std::runtime_error("the panel template \"" + path->second + "\" has no " + name + " on its root");
  }
  // Recorded only once the panel component is found, so a failed creation leaves no entry and can
  // be tried again.
  _allUIPanel[type] = panel;
  return panel;
}

void GameUIManager::AddAutoHide(std::type_index type, float autoHideTime) {
  // The time is stored twice: one copy counts down, the other refills it when the panel is opened
  // again.
  _autoHideList.push_back({type, autoHideTime, autoHideTime});
}

void GameUIManager::Update() {
  if (_autoHideList.empty()) return;
  const float step = Engine::Time::deltaTime();
  // Walks from the back so that _deleteList comes out in descending order: with entries 1 and 4
  // due, it holds 4, 1, and erasing 4 first does not move 1.
  for (int i = static_cast<int>(_autoHideList.size()) - 1; i >= 0; --i) {
    AutoHideEntry& entry = _autoHideList[static_cast<size_t>(i)];
    // Open again: the countdown starts over when it is next closed.
    if (IsActionPanel(entry.type)) {
      // A panel closed with 5 seconds and reopened with 2 left gets the full 5 again.
      entry.remaining = entry.full;
      continue;
    }
    float remaining = entry.remaining - step;
    // With 5 seconds and steps of 0.5, the tenth update reaches 0 and destroys the instance.
    if (remaining <= 0) {
      if (auto it = _allUIPanel.find(entry.type); it != _allUIPanel.end()) {
        if (UIBasePanel* panel = it->second.get()) Engine::Destroy(panel->gameObject());
        // Erased even when the instance was already gone, so that no empty entry stays behind.
        _allUIPanel.erase(it);
      }
      _deleteList.push_back(i);
    } else {
      entry.remaining = remaining;
    }
  }
  // Highest index first, so the earlier indices stay valid.
  for (std::int32_t index : _deleteList) _autoHideList.erase(_autoHideList.begin() + index);
  _deleteList.clear();
}

}  // namespace GameCore
