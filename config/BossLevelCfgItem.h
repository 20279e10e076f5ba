#pragma once
#include <string>
#include <vector>

#include "config/TableReader.h"

namespace GameCode {

// One timed falling-rock attack of a boss.
struct AttackItem {
  int triggertime = 0;
  // The attack fires only while the monster's travelled distance lies strictly between.
  int startPoint = 0;
  int endPoint = 0;
  int mass = 0;
  int harmVal = 0;
};

// The monster settings of one boss level of "Config/Json/BossConfig".
struct BossLevelCfgItem {
  std::string bossLvName;
  float bossSpeed = 0;
  int bossMass = 0;
  int bossSkillRange = 0;
  int UnlockLevel = 0;
  int UnlockZhangjie = 0;
  int SingleDamage = 0;
  int IntervalDamage = 0;
  std::string prefabsPath;
  std::vector<AttackItem> Attack;
};

struct BossLvData {
  std::vector<BossLevelCfgItem> BossLevelCfg;
};

// A boss level by name only; kept for the never-filled index map.
struct BossLevelInfo {
  std::string LevelName;
};

inline void from_json(const nlohmann::json& j, AttackItem& v) {
  RequireObject(j);
  ReadField(j, "triggertime", v.triggertime);
  ReadField(j, "startPoint", v.startPoint);
  ReadField(j, "endPoint", v.endPoint);
  ReadField(j, "mass", v.mass);
  ReadField(j, "harmVal", v.harmVal);
}

inline void from_json(const nlohmann::json& j, BossLevelCfgItem& v) {
  RequireObject(j);
  ReadField(j, "bossLvName", v.bossLvName);
  ReadField(j, "bossSpeed", v.bossSpeed);
  ReadField(j, "bossMass", v.bossMass);
  ReadField(j, "bossSkillRange", v.bossSkillRange);
  ReadField(j, "UnlockLevel", v.UnlockLevel);
  ReadField(j, "UnlockZhangjie", v.UnlockZhangjie);
  ReadField(j, "SingleDamage", v.SingleDamage);
  ReadField(j, "IntervalDamage", v.IntervalDamage);
  ReadField(j, "prefabsPath", v.prefabsPath);
  ReadField(j, "Attack", v.Attack);
}

}  // namespace GameCode
