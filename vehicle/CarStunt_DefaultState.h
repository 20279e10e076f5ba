#pragma once
#include "vehicle/BaseCarStuntState.h"

namespace GameCode {

// Nothing charging: waits for the car to get on one wheel or to be turned in the air.
class CarStunt_DefaultState : public BaseCarStuntState {
 public:
  std::string Describe() const override { return "空状态"; }
  void OnUpdate() override;
};

}  // namespace GameCode
