/*
 * Declares the HP step, which is driven by an event instead of polling: it overrides OnWaitBegins
 * to start listening and has no AwaitUpdate of its own.
 */
#pragma once
#include "framework/EventData.h"
#include "tutorial/BaseGuid.h"

namespace GameCode {

// Points at the HP bar the first time the car loses HP.
class Guid_HPDeduction : public BaseGuid {
 public:
  GameCode::GuidType GuidType() const override { return GameCode::GuidType::HPDeduction; }
  void StartGuid() override;
  void CompleteGuid() override;
  void OnDisable() override;

 protected:
  bool TargetRect(Engine::Rect& screenRect) const override;
  HintSide HintPlacement() const override { return HintSide::Below; }
  void OnWaitBegins() override;
  void ProceedUpdate() override;
  void ClearFlag() override;
  void ClosePanelSelf() override;

 private:
  void OnHpDeduction(GameCore::IBaseEventData* data);
  void Listen(bool on);
  // True while OnHpDeduction is registered; only Listen changes it, to keep Register and
  // UnRegister paired.
  bool _listening = false;
};

}  // namespace GameCode
