/*
 * Holds what the result screens share: the ranking rows, the pooled mascot icons, the counting
 * routines and the skip by tap. A derived panel calls Awake first to bind the template's nodes,
 * then hands its own routine to BeginSequence from Open. Update watches for a tap while
 * isAnimationProgress is set; on one it stops the routines and calls the derived Show, which must
 * put up the same end state without waiting. The derived routine clears the flag itself when it
 * finishes. Missing template nodes are mostly tolerated, since the helpers check for null.
 */
#include "screens/UIPanel_GameResult.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <sstream>

#include "audio/EffectManager.h"
#include "config/GameDataManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/render/Sprite.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "game/Game.h"
#include "game/GameData.h"
#include "game/ReplayMode.h"
#include "audio/GameAudioManager.h"
#include "level/LevelManager.h"
#include "screens/UIPanel_GameResultIcon.h"
#include "ui/GameUIManager.h"

namespace GameCode {

namespace {

// The pause between an icon's trigger and the start of its gold count.
constexpr float kIconCountSeconds = 0.25f;
constexpr float kGoldRiseSeconds = 0.25f;
constexpr float kGoldRise = 90;
constexpr float kGoldPerIconSeconds = 0.8f;
constexpr int kIconsInView = 5;

}  // namespace

// Accepts null, so callers can pass nodes the template lacks, and leaves an object alone when it
// already has the wanted state.
void UIPanel_GameResult::SetShown(Engine::Component* c, bool shown) {
  if (c && c->gameObject()->activeSelf() != shown) c->gameObject()->SetActive(shown);
}

void UIPanel_GameResult::SetShown(Engine::GameObject* o, bool shown) {
  if (o && o->activeSelf() != shown) o->SetActive(shown);
}

int UIPanel_GameResult::CurrentLevel() {
  return GameCore::Game::LevelManager() ? GameCore::Game::LevelManager()->CurLoadLevel() : 0;
}

// Null without a data manager or for an unknown level. The pointer leads into the manager's
// dictionary, so it is good only while that entry stays there.
const LevelInfo* UIPanel_GameResult::LevelRecord(int level) {
  GameDataManager* data = GameDataManager::GetInstance();
  if (!data) return nullptr;
  auto it = data->AllLevelDict().find(level);
  return it == data->AllLevelDict().end() ? nullptr : &it->second;
}

void UIPanel_GameResult::Pulse(Engine::Button* button) {
  if (!button) return;
  Engine::Transform* t = button->transform();
  // A second call would otherwise start from a half-grown button and pulse between the wrong
  // sizes. The loop count of -1 never ends, so a panel must kill the tween when it closes.
  Engine::Tweens::Kill(t);
  t->SetLocalScale(Engine::Vector3::one());
  Engine::Tweens::Scale(t, 1.1f, 0.8f).SetLoops(-1, Engine::LoopType::Yoyo);
}

void UIPanel_GameResult::OfferDoubleGold(Engine::Button* button, int gold, bool pulse) {
  if (!button) return;
  // With no gold there is nothing to double, so the button is hidden, not merely left still.
  SetShown(button, gold > 0);
  if (gold > 0 && pulse) Pulse(button);
}

// ---- creation ----

void UIPanel_GameResult::ShowReplayButton(bool shown) { SetShown(Btn_Replay.get(), shown && ReplayMode::CanReplay()); }

// Tells Open whether to stop early: true means a replay was running and has now been reported as
// finished.
bool UIPanel_GameResult::EndOfReplay() {
  if (!ReplayMode::Active()) return false;
  ShowReplayButton(false);
  ReplayMode::Finished();
  return true;
}

void UIPanel_GameResult::Awake() {
  Engine::GameObject& root = *gameObject();
  Btn_Replay = Find<Engine::Button>(root, "Buttons/Btn_Replay");
  if (Btn_Replay)
    Btn_Replay->onClick.AddListener([] {
      if (GameAudioManager* audio = GameCore::Game::AudioManager()) audio->PlaySource(AudioClipType::Button);
      ReplayMode::Play();
    });
  for (int row = 1; row <= kRankRows; ++row) {
    const std::string base = "RankList/RankCenter/Conter/" + std::to_string(row);
    Engine::GameObject* time = root.FindChild(base + "/Txt_Time");
    Engine::GameObject* flag = root.FindChild(base + "/Img_Flag");
    // A missing node is stored as null, not left out, so that row n stays at index n - 1.
    _rankTimes.emplace_back(time ? time->GetComponent<Engine::Text>() : nullptr);
    _rankFalgs.emplace_back(flag ? flag->GetComponent<Engine::Image>() : nullptr);
  }
  if (Engine::GameObject* mascots = root.FindChild("Mascots")) {
    _mascotRoot = mascots;
    _mascotScroll = mascots->GetComponent<Engine::ScrollRect>();
    if (_mascotScroll && _mascotScroll->content) _mascotContent = _mascotScroll->content.get();
  }
  if (Engine::GameObject* prefab = root.FindChild("MascotTemplate")) {
    _mascotPrefab = prefab;
    // The template itself stays hidden; RquestMascot activates the copies.
    prefab->SetActive(false);
  }
  if (Engine::GameObject* o = root.FindChild("GoldEffect")) _goldEffect = o->transform();
  if (Engine::GameObject* o = root.FindChild("RankList/RankEffect")) _rankEffect = o->transform();
  if (Engine::GameObject* o = root.FindChild("_6")) _6 = o->transform();
}

void UIPanel_GameResult::OnDestroy() { _routines.clear(); }

// ---- helpers ----

int UIPanel_GameResult::ReadNumber(const Engine::Text* text) {
  if (!text) return 0;
  // Reads the leading whole number: "120" and "120M" both give 120, while "--" or an empty label
  // gives 0.
  std::istringstream in(text->text);
  int value = 0;
  in >> value;
  return in.fail() ? 0 : value;
}

std::string UIPanel_GameResult::ValueText(float value, const char* suffix) {
  // Default stream formatting drops trailing zeros, so 30 with suffix "S" gives "30S" and 12.5
  // gives "12.5S".
  std::ostringstream out;
  out << value << suffix;
  return out.str();
}

int UIPanel_GameResult::PlayerFlagIndex() {
  GameCore::GameData* data = GameCore::Game::GameData();
  // The player's flag is the last in the list: with 12 flags the index is 11. Without data or
  // flags it falls back to 0.
  return data && !data->RankingPlayerFlag.empty() ? static_cast<int>(data->RankingPlayerFlag.size()) - 1 : 0;
}

Engine::Text* UIPanel_GameResult::RankTime(int row) const {
  // Rows count from 1, as in the template, and any row outside the list gives null.
  return row >= 1 && row <= static_cast<int>(_rankTimes.size()) ? _rankTimes[static_cast<size_t>(row - 1)].get()
                                                                   : nullptr;
}

Engine::Image* UIPanel_GameResult::RankFlag(int row) const {
  return row >= 1 && row <= static_cast<int>(_rankFalgs.size()) ? _rankFalgs[static_cast<size_t>(row - 1)].get()
                                                                   : nullptr;
}

void UIPanel_GameResult::SetRow(int row, float value, int flag, const char* suffix) {
  if (Engine::Text* text = RankTime(row)) text->text = ValueText(value, suffix);
  Engine::Image* image = RankFlag(row);
  GameCore::GameData* data = GameCore::Game::GameData();
  // A flag index out of range, or a sprite that does not load, leaves the row's present picture in
  // place.
  if (image && data && flag >= 0 && flag < static_cast<int>(data->RankingPlayerFlag.size()))
    if (Engine::Sprite* sprite = Engine::Resources::Load<Engine::Sprite>(data->RankingPlayerFlag[static_cast<size_t>(flag)]))
      image->sprite = sprite;
}

void UIPanel_GameResult::SetRowColour(int row, bool self) {
  if (Engine::Text* text = RankTime(row)) text->color = self ? Engine::Color(1, 0, 0, 1) : Engine::Color(1, 1, 1, 1);
}

void UIPanel_GameResult::WriteRows(const std::vector<RankEntry>& list, int selfIndex, const char* suffix, bool colours) {
  // The last row is left to the current run. A list shorter than the table leaves the rows after
  // it as they were, and a selfIndex of -1 paints every written row white.
  for (int i = 0; i < kRankRows - 1 && i < static_cast<int>(list.size()); ++i) {
    SetRow(i + 1, list[static_cast<size_t>(i)].value, list[static_cast<size_t>(i)].flag, suffix);
    if (colours) SetRowColour(i + 1, i == selfIndex);
  }
}

void UIPanel_GameResult::PlaceRankEffect(int row) {
  if (!_rankEffect) return;
  // The parameter is a list index from 0, while RankTime counts from 1: index 1 marks row 2.
  Engine::Text* text = RankTime(row + 1);
  if (!text) return;
  // The highlight spans the row: it follows the row's height, not the text's x.
  Engine::Vector3 at = _rankEffect->position();
  at.y = text->transform()->position().y;
  _rankEffect->SetPosition(at);
  _rankEffect->gameObject()->SetActive(true);
}

int UIPanel_GameResult::SortAndFindSelf(std::vector<RankEntry>& list, float value, bool higherIsBetter) {
  // The stable sort keeps entries of equal value in their earlier order, whichever direction is
  // better.
  std::stable_sort(list.begin(), list.end(), [higherIsBetter](const RankEntry& a, const RankEntry& b) {
    return higherIsBetter ? a.value > b.value : a.value < b.value;
  });
  // A rival with the same value must not take the player's row.
  const int self = PlayerFlagIndex();
  int firstEqual = -1;
  for (int i = 0; i < static_cast<int>(list.size()); ++i) {
    // Exact comparison works because the caller put this very value into the list. If a rival and
    // the player both hold 25, the entry with the player's flag wins; firstEqual serves only when
    // no equal entry has that flag, and stays -1 when no value matches.
    if (list[static_cast<size_t>(i)].value != value) continue;
    if (list[static_cast<size_t>(i)].flag == self) return i;
    if (firstEqual < 0) firstEqual = i;
  }
  return firstEqual;
}

// ---- icons ----

UIPanel_GameResultIcon* UIPanel_GameResult::RquestMascot() {
  UIPanel_GameResultIcon* icon = nullptr;
  // A pooled reference may have gone null, so such entries are thrown away until a live icon turns
  // up or the pool is empty.
  while (!icon && !_mascotPool.empty()) {
    icon = _mascotPool.back().get();
    _mascotPool.pop_back();
  }
  if (!icon) {
    if (!_mascotPrefab) return nullptr;
    Engine::Transform* parent = _mascotContent ? _mascotContent.get() : transform();
    Engine::GameObject* copy = Engine::Instantiate(*_mascotPrefab, parent);
    icon = copy->GetComponent<UIPanel_GameResultIcon>();
    if (!icon) icon = copy->AddComponent<UIPanel_GameResultIcon>();
  }
  Engine::GameObject* object = icon->gameObject();
  if (_mascotContent) object->transform()->SetParent(_mascotContent.get(), false);
  object->SetActive(true);
  // A reused icon may still carry the scale and state of its last use, so both are put back.
  object->transform()->SetLocalScale(Engine::Vector3::one());
  if (icon->State() != "Default") icon->SetTrigger("Default");
  // The caller must add the icon to _activateMascotList, because RecycleMascot ignores icons that
  // are not in it.
  return icon;
}

void UIPanel_GameResult::RecycleMascot(UIPanel_GameResultIcon* icon) {
  auto it = std::find_if(_activateMascotList.begin(), _activateMascotList.end(),
                         [icon](const Engine::Ref<UIPanel_GameResultIcon>& r) { return r.get() == icon; });
  // The null test matters even after a match, since a dead entry in the list equals a null icon.
  // An icon already recycled is no longer listed, so it cannot enter the pool twice.
  if (!icon || it == _activateMascotList.end()) return;
  _activateMascotList.erase(it);
  icon->gameObject()->SetActive(false);
  _mascotPool.emplace_back(icon);
}

void UIPanel_GameResult::RecycleAllMascots() {
  while (!_activateMascotList.empty()) {
    UIPanel_GameResultIcon* icon = _activateMascotList.back().get();
    // RecycleMascot would refuse a dead entry and the loop would never end, so it is removed here.
    if (!icon) {
      _activateMascotList.pop_back();
      continue;
    }
    RecycleMascot(icon);
  }
}

void UIPanel_GameResult::ShowCollectedMascots(int collected, int max) {
  if (_mascotRoot) _mascotRoot->SetActive(true);
  // A skipped UpdateMascot has already laid out its icons; without this the row would hold them
  // twice.
  RecycleAllMascots();
  for (int i = 0; i < max; ++i)
    if (UIPanel_GameResultIcon* icon = RquestMascot()) _activateMascotList.emplace_back(icon);
  const int lit = std::min(collected, max);
  for (int i = 0; i < lit && i < static_cast<int>(_activateMascotList.size()); ++i)
    if (auto* icon = _activateMascotList[static_cast<size_t>(i)].get()) icon->SetTrigger("MascotFlash");
}

// ---- routines ----

Engine::Routine UIPanel_GameResult::UpdateText(Engine::Ref<Engine::Text> text, int initNumber, int targetNumber,
                                               float time) {
  // The tween keeps running when the routine is stopped halfway, so the number lives in shared
  // memory that both hold, not in the routine's own frame.
  auto value = std::make_shared<int>(initNumber);
  Engine::Tweens::ToInt([value] { return *value; }, [value](int v) { *value = v; }, targetNumber, time);
  while (true) {
    if (!text) co_return;
    // The count ends only on the exact target. Equal start and target therefore finish on the
    // first pass.
    if (*value == targetNumber) {
      text->text = std::to_string(targetNumber);
      co_return;
    }
    text->text = std::to_string(*value);
    co_await Engine::NextFrame{};
  }
}

Engine::Routine UIPanel_GameResult::UpdateMascot(int cur, int max) {
  if (_mascotRoot) _mascotRoot->SetActive(true);
  // Adds to the list without emptying it, so the panel's Close must have recycled the icons of the
  // previous opening.
  for (int i = 0; i < max; ++i)
    if (UIPanel_GameResultIcon* icon = RquestMascot()) _activateMascotList.emplace_back(icon);
  if (cur <= 0) {
    co_return;
  }
  // Only a list longer than the view scrolls: the last icon is reached at position 1.
  const float step = cur > kIconsInView ? 1.0f / static_cast<float>(cur - kIconsInView) : 0.0f;
  for (int i = 0; i < cur && i < static_cast<int>(_activateMascotList.size()); ++i) {
    // The first five icons need no scrolling. With cur = 9 the step is 1 / (9 - 5) = 0.25, so
    // icons 6 to 9 move the view to 0.25, 0.5, 0.75 and 1.
    if (i >= kIconsInView && _mascotScroll) {
      Engine::Ref<Engine::ScrollRect> scroll = _mascotScroll;
      const float from = scroll->horizontalNormalizedPosition();
      Engine::Tweens::To([scroll, from] { return scroll ? scroll->horizontalNormalizedPosition() : from; },
                         [scroll](float v) {
                           if (scroll) scroll->SetHorizontalNormalizedPosition(v);
                         },
                         std::min(1.0f, from + step), step);
      // The step is also the scroll's length in seconds, so the icon is triggered only once it has
      // come into view.
      co_await Engine::WaitForSeconds{step};
    }
    Engine::Ref<UIPanel_GameResultIcon> icon = _activateMascotList[static_cast<size_t>(i)];
    if (icon) icon->SetTrigger("MascotItem");
    co_await Engine::WaitForSeconds{kIconCountSeconds};
    if (_goldEffect && icon) {
      Engine::Ref<Engine::Transform> effect = _goldEffect;
      Engine::Ref<Engine::Transform> home = icon->transform();
      effect->SetPosition(home->position());
      effect->gameObject()->SetActive(true);
      // The previous icon's rise and its completion callback must not act on the effect after it
      // has moved to this icon.
      Engine::Tweens::Kill(effect.get());
      Engine::Tweens::LocalMoveY(effect.get(), effect->localPosition().y + kGoldRise, kGoldRiseSeconds)
          .OnComplete([effect, home] {
            if (!effect) return;
            if (home) effect->SetPosition(home->position());
            effect->gameObject()->SetActive(false);
          });
    }
    // Each icon starts from what the label shows, so the additions build up: 90, 100, 110, 120 if
    // an icon were worth 10. The label must hold a plain number for this.
    const int from = ReadNumber(_goldText.get());
    co_await UpdateText(_goldText, from, from + kGoldPerMascot, kGoldPerIconSeconds);
  }
  if (_goldEffect) _goldEffect->gameObject()->SetActive(false);
  for (int i = 0; i < cur && i < static_cast<int>(_activateMascotList.size()); ++i)
    if (auto* icon = _activateMascotList[static_cast<size_t>(i)].get()) icon->SetTrigger("MascotFlash");
}

void UIPanel_GameResult::BeginSequence(Engine::Routine sequence) {
  isAnimationProgress = true;
  _watchSkip = true;
  // The handle is kept because StopSequence can only stop routines listed here.
  _routines.push_back(StartCoroutine(std::move(sequence)));
}

void UIPanel_GameResult::StopSequence() {
  for (const Engine::Coroutine& routine : _routines) StopCoroutine(routine);
  _routines.clear();
}

void UIPanel_GameResult::Update() {
  if (!_watchSkip) return;
  // The sequence ended by itself, so later taps belong to the buttons and must not call Show.
  if (!isAnimationProgress) {
    _watchSkip = false;
    return;
  }
  bool tapped = Engine::Input::anyKeyDown();
  for (const Engine::Pointer& p : Engine::Input::pointers()) tapped = tapped || p.phase == Engine::PointerPhase::Began;
  if (!tapped) return;
  isAnimationProgress = false;
  _watchSkip = false;
  // Comes before Show, since a routine still alive would go on writing its counts over the final
  // values.
  StopSequence();
  Show();
}

void UIPanel_GameResult::PlayCompleteEffect() {
  GameCore::GameUIManager* ui = GameCore::Game::UIManager();
  auto layer = ui ? ui->UILayerDict().find(GameCore::UILayer::Effect) : decltype(ui->UILayerDict().end()){};
  // The test for ui stands first because layer is only a placeholder iterator without it.
  if (!ui || layer == ui->UILayerDict().end() || !layer->second) return;
  EffectController* fx = EffectManager::GetInstance()->Play(EffectMode::GameComplete, layer->second.get(), true);
  if (!fx) return;
  fx->transform()->SetLocalScale({1, 1, 1});
  if (auto* rect = dynamic_cast<Engine::RectTransform*>(fx->transform())) {
    // Anchors at opposite corners with zero offsets stretch the effect over its whole parent
    // layer.
    rect->SetAnchorMin({0, 0});
    rect->SetAnchorMax({1, 1});
    rect->SetOffsetMin({0, 0});
    rect->SetOffsetMax({0, 0});
    rect->SetAnchoredPosition({0, 0});
  }
  _effectController = fx;
}

void UIPanel_GameResult::RecycleCompleteEffect() {
  if (EffectController* fx = _effectController.get()) EffectManager::GetInstance()->Recycle(EffectMode::GameComplete, fx);
  // Forgetting the effect makes a second call harmless: it finds nothing to recycle.
  _effectController = nullptr;
}

}  // namespace GameCode
