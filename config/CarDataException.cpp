/*
 * Builds the Chinese text of each car table error while the exception is being constructed, so
 * that reading the message later only returns a finished string.
 */
#include "config/CarDataException.h"

namespace GameCode {

namespace {
// The part name goes in twice: LevelMessage("引擎", 3, 5) starts with 获取车辆引擎数据失败, then names car id
// 3 and 引擎等级为:5.
std::string LevelMessage(const char* part, int carID, int level) {
  return std::string("获取车辆") + part + "数据失败, 未在车辆id为" + std::to_string(carID) + "的数据中找到 " + part +
         "等级为:" + std::to_string(level) + "时的数据,请检查配置表";
}
}  // namespace

CarDataException::NotFindCarIDException::NotFindCarIDException(int carID) {
  _str_Message = "获取车辆数据失败, 未找到id为" + std::to_string(carID) + "的车辆数据";
}

CarDataException::NotFindCar_EngineLevelDataException::NotFindCar_EngineLevelDataException(int carID, int level) {
  _str_Message = LevelMessage("引擎", carID, level);
}

CarDataException::NotFindCar_HangLevelDataException::NotFindCar_HangLevelDataException(int carID, int level) {
  _str_Message = LevelMessage("悬挂", carID, level);
}

CarDataException::NotFindCar_BodyLevelDataException::NotFindCar_BodyLevelDataException(int carID, int level) {
  _str_Message = LevelMessage("车身", carID, level);
}

CarDataException::NotFindCar_TurbineLevelDataException::NotFindCar_TurbineLevelDataException(int carID, int level) {
  _str_Message = LevelMessage("涡轮", carID, level);
}

}  // namespace GameCode
