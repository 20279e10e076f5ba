/*
 * String keys under which events are registered and raised, grouped by subject. EventSystem finds
 * listeners by the text, not by the constant, so two constants with equal text would share one
 * listener list.
 */
#pragma once

// The event names of the bus.
namespace GameCode::EventKey {

namespace UI {
// The text puts the press phase before the control, the reverse of the constant's name. Down, Stay
// and Up are separate keys, so a listener registers for each phase it needs.
inline constexpr const char* MotorTorque_OnClick_Down = "UIPanel_Battle_OnClick_Down_MotorTorque";
inline constexpr const char* MotorTorque_OnClick_Stay = "UIPanel_Battle_OnClick_Stay_MotorTorque";
inline constexpr const char* MotorTorque_OnClick_Up = "UIPanel_Battle_OnClick_Up_MotorTorque";
inline constexpr const char* BrakeTorque_OnClick_Stay = "UIPanel_Battle_OnClick_Stay_BrakeTorque";
inline constexpr const char* BrakeTorque_OnClick_Up = "UIPanel_Battle_OnClick_Up_BrakeTorque";
inline constexpr const char* UpTurn_OnClick_Stay = "UIPanel_Battle_OnClick_Stay_UpTurn";
inline constexpr const char* UpTurn_OnClick_Up = "UIPanel_Battle_OnClick_Up_UpTurn";
inline constexpr const char* DownTurn_OnClick_Stay = "UIPanel_Battle_OnClick_Stay_DownTurn";
inline constexpr const char* DownTurn_OnClick_Up = "UIPanel_Battle_OnClick_Up_DownTurn";
// Jump has a Down key only, with no Stay or Up to listen for.
inline constexpr const char* Jump_OnClick_Down = "UIPanel_Battle_OnClick_Down_Jump";
inline constexpr const char* ShowCrashEffect = "ShowCrashEffect";
}  // namespace UI

namespace GameFail {
inline constexpr const char* GameFail_PlayerCar_Hp_Zero = "GameFail_PlayerCar_Hp_Zero";
inline constexpr const char* GameFail_GameTime_Zero = "GameFail_GameTime_Zero";
inline constexpr const char* GameFail_ByBoss_Hp_Zero = "GameFail_ByBoss_Hp_Zero";
}  // namespace GameFail

namespace PlayerCarData {
inline constexpr const char* Get_PlayerCarSpeed = "Get_PlayerCarSpeed";
// The text has underscores the constant lacks, so a key typed by hand from the constant's name
// would find no listeners.
inline constexpr const char* PlayerHpDeduction = "Player_Hp_Deduction";
inline constexpr const char* PlayerCerEnterEnhanceState = "PlayerCerEnterEnhanceState";
inline constexpr const char* PlayerCerBeginEnterEnhanceStateRate = "PlayerCerBeginEnterEnhanceStateRate";
}  // namespace PlayerCarData

namespace Game {
// Both balance keys carry a Player prefix in their text only.
inline constexpr const char* GoldBalanceChange = "PlayerGoldBalanceChange";
inline constexpr const char* DiamondBalanceChange = "PlayerDiamondBalanceChange";
inline constexpr const char* Get_Mascot = "Get_Mascot";
// The text differs wholly from the constant: search for both when tracing this event.
inline constexpr const char* EnterLevel = "Start_Game";
}  // namespace Game

}  // namespace GameCode::EventKey
