/*
 * Fills one card of the endless map list and keeps it up to date. Init looks the map up by id and
 * sets what stays fixed (title, picture, name, unlock text); Show reads the profile and the stored
 * best distance and switches between the open and the locked look. Both call FindChildren first,
 * so neither depends on Awake having run. Show compares against the unlock level that Init copied
 * into _info, so Init comes first.
 */
#include "screens/EndlessLevelItem.h"

#include "audio/GameAudioManager.h"
#include "config/GameDataManager.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/render/Sprite.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/Message.h"
#include "game/Game.h"
#include "game/Profile.h"
#include "screens/UPanel_SelectLv.h"

namespace GameCode {

REGISTER_COMPONENT(EndlessLevelItem, "GameCode.EndlessLevelItem");

namespace {

// Finds a child by path and returns it, or its component when T is a component type. A missing
// child gives a warning and null, and the card goes on without that part.
template <class T>
T* Find(Engine::GameObject& root, const char* path) {
  Engine::GameObject* go = root.FindChild(path);
  if (!go) {
    GameCore::Message::Warning("EndlessLevelItem: the card has no \"" + std::string(path) + "\"");
    return nullptr;
  }
  if constexpr (std::is_same_v<T, Engine::GameObject>)
    return go;
  else
    return go->GetComponent<T>();
}

}  // namespace

std::string EndlessLevelItem::MaxDistanceKey(int levelID) {
  return "EndlessLevel_" + std::to_string(levelID) + "_MaxDistance";
}

void EndlessLevelItem::Awake() { FindChildren(); }

// A card made while its screen is still waking gets Init before its own Awake.
void EndlessLevelItem::FindChildren() {
  // Keeps a second call from adding another click listener, which would start the map twice on one
  // tap.
  if (_found) return;
  _found = true;
  _title = Find<Engine::Image>(*gameObject(), "Title/Img_Title");
  _conter = Find<Engine::Image>(*gameObject(), "Img_Center");
  _distancePraent = Find<Engine::GameObject>(*gameObject(), "Img_Center/Img_Distance");
  _distance = Find<Engine::Text>(*gameObject(), "Img_Center/Img_Distance/bg/Txt_Distance");
  _lock = Find<Engine::GameObject>(*gameObject(), "Img_Center/Img_Lock");
  _unlockText = Find<Engine::Text>(*gameObject(), "Img_Center/Img_Lock/Txt_Unlock");
  _name = Find<Engine::Text>(*gameObject(), "Title/Txt_Name");
  // Looked up without Find, so a card that has no "Go" child gives no warning.
  _go = gameObject()->FindChild("Go");
  _btn = GetComponent<Engine::Button>();
  if (_btn) _btn->onClick.AddListener([this] { OnClick(); });
}

void EndlessLevelItem::Init(int levelID) {
  FindChildren();
  LevelID = levelID;
  const auto& maps = GameDataManager::GetInstance()->AllEndessLevelDict();
  auto found = maps.find(levelID);
  if (found == maps.end()) {
    GameCore::Message::Warning("EndlessLevelItem: no endless map " + std::to_string(levelID));
    return;
  }
  _info = found->second;
  gameObject()->SetName("Endless_" + std::to_string(levelID));
  if (_title) _title->sprite = Engine::Resources::Load<Engine::Sprite>(_info.TitleImgPath);
  if (_conter) _conter->sprite = Engine::Resources::Load<Engine::Sprite>(_info.BgImgPath);
  // The name shows the id plus one: id 0 reads "Endless road 1".
  if (_name) _name->text = "Endless road " + std::to_string(levelID + 1);
  if (_unlockText) _unlockText->text = "Complete Level " + std::to_string(_info.UnlockLevel) + " to unlock";
}

void EndlessLevelItem::Show() {
  FindChildren();
  const Profile* profile = GameCore::Game::Profile();
  // No profile counts as locked. Reaching the required level is enough: with UnlockLevel 5, a
  // profile at 4 sees the lock and one at 5 the distance.
  isUnlock = profile && profile->UnLockLevel() >= _info.UnlockLevel;
  if (_distancePraent) _distancePraent->SetActive(isUnlock);
  if (_lock) _lock->SetActive(!isUnlock);
  if (_go) _go->SetActive(isUnlock);
  if (isUnlock && _distance)
    _distance->text = std::to_string(Engine::PlayerPrefs::GetInt(MaxDistanceKey(LevelID), 0)) + " M";
}

void EndlessLevelItem::OnClick() {
  // Uses the state of the last Show; before the first one isUnlock is false and a tap does
  // nothing.
  if (!isUnlock) return;
  if (GameAudioManager* audio = GameCore::Game::AudioManager()) audio->PlaySource(AudioClipType::Button);
  UPanel_SelectLv::EnterGame(LevelID, true);
}

}  // namespace GameCode
