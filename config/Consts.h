#pragma once
#include "engine/core/LayerMask.h"

// The game's tags, layers, resource folders and storage keys.
class Consts {
 public:
  static constexpr const char* Tag_Player = "Player";
  static constexpr const char* Tag_PlayerWheel = "CarWheel";
  static constexpr const char* Tag_Ground = "Ground";
  static constexpr const char* Tag_Prop = "Prop";
  static constexpr const char* Tag_Obstacle = "Obstacle";
  static constexpr const char* Tag_Boss = "Boss";

  // Masks of the engine layers of the same names, computed on first use (the project
  // settings name the layers at start-up, before any of these is asked for).
  static Engine::LayerMask Layer_Player();
  static Engine::LayerMask Layer_Ground();
  static Engine::LayerMask Layer_Prop();
  static Engine::LayerMask Layer_Obstacle();
  static Engine::LayerMask Layer_Boss();

  // Prefixes of the car part levels; the car id follows.
  static constexpr const char* PlayerCar_Level_Engine = "PlayerCar_Engine_Levle_ID_";
  static constexpr const char* PlayerCar_Level_Hang = "PlayerCar_Hang_Levle_ID_";
  static constexpr const char* PlayerCar_Level_Body = "PlayerCar_Body_Levle_ID_";
  static constexpr const char* PlayerCar_Level_Turbine = "PlayerCar_Turbine_Levle_ID_";

  static constexpr const char* PlayerCarConfigPath = "Config/PlayerCar";
  static constexpr const char* PlayerCarPrefabPath = "Prefabs/PlayerCar";
  static constexpr const char* UIPath = "Prefabs/UI";
  static constexpr const char* ConfigPath = "Config";
  static constexpr const char* JsonConfigPath = "Config/Json";
  static constexpr const char* AudioConfigPath = "Config/Audio/AudioConfig";
  static constexpr const char* AudioClipPath = "Audio";

  static constexpr const char* CurGatherMascotCount = "CurGatherMascotCount";
  static constexpr const char* GatherMascotBaoXiang = "ZhangJieBaoXiangLevel";
  // Str is replaced by the car id.
  static constexpr const char* Str_CarUnlock = "Level_0_$S_Unlock";
  static constexpr const char* Str = "$S";
  // %s is replaced by the endless level id.
  static constexpr const char* EndlessLevelMaxDistance = "EndlessLevel_%s_MaxDistance";
  static constexpr const char* IsUnlockNewAdventure = "IsUnlockNewAdventure";
  static constexpr const char* IsGetNewTreasureBox = "IsGetNewTreasureBox";
  static constexpr const char* IsGetNewOnlineBox = "IsGetNewOnlineBox";
  static constexpr const char* ToDay = "ToDay";
  static constexpr const char* OnlineTime = "OnLineTime";
  static constexpr const char* OnlineCurrentLevel = "OnlineCurrentLevel";
  static constexpr const char* TreasureBox = "TreasureBox";
  static constexpr const char* IsOpenTreasureBox = "IsOpenTreasureBox";
  static constexpr const char* OpenTreasureBoxTime = "OpenTreasureBoxTime";
  static constexpr const char* TimingReceiveLevel = "TimingReceiveLevel";
  static constexpr const char* BossUnlockKey = "UnLockBoss";
  static constexpr const char* ZhangJieBaoXiangLevelOpen = "ZhangJieBaoXiangLevelOpen";
  static constexpr const char* EndLessDistance = "EndLessDistance";
};
