// Spawning cars through PlayerManager and what the new car takes from the tables.
#include "config/PlayerCarDataManager.h"
#include "engine/core/Resources.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/PhysicsMaterial2D.h"
#include "engine/physics/WheelJoint2D.h"
#include "engine/storage/PlayerPrefs.h"
#include "tests/vehicle/TrackTest.h"
#include "vehicle/PlayerCarModeController.h"

namespace {

using SpawnTest = TestSupport::TrackTest;

// Nothing here picks a car, so the launched track has to spawn the selected one, id 0, by itself.
// RunUntil counts frames, so the car must exist within ten.
TEST_F(SpawnTest, TheTestTrackSpawnsTheSelectedCarAtItsSpawnPointAndStartsTheBattle) {
  Launch("TestTrack");
  ASSERT_TRUE(RunUntil([&] { return Car() != nullptr; }, 10));
  GameCode::PlayerManager* manager = GameCore::Game::PlayerManager();
  EXPECT_EQ(manager->CurSelectPlayerCarID(), 0);
  EXPECT_EQ(manager->GetCurCarName(), "PlayerCar_00");
  EXPECT_EQ(Car()->gameObject()->name(), "PlayerCar_00");
  EXPECT_TRUE(Car()->gameObject()->CompareTag("Player"));
  EXPECT_EQ(Car()->gameObject()->layer(), Engine::LayerMask::NameToLayer("Player"));
  EXPECT_EQ(manager->PlayerCarHarmController(), Car()->HarmController());
  Engine::Vector3 spawn = Engine::GameObject::Find("SpawnPoint")->transform()->position();
  EXPECT_NEAR(X(), spawn.x, 0.05f);
  EXPECT_EQ(GameCore::Game::GameManager()->GameState, GameCode::E_GameState::GameState_Battle);
  // The template's parts found each other.
  ASSERT_NE(Car()->ModeControler(), nullptr);
  // The mode controller and the wheel joint must refer to the same front wheel object. The anchors
  // then tell front from back: the car drives right, so the front anchor has the larger x.
  EXPECT_EQ(Car()->ModeControler()->FrontWheelMode(), Car()->FrontWheel()->connectedBody()->transform());
  EXPECT_GT(Car()->FrontWheel()->anchor().x, Car()->BackWheel()->anchor().x);
  EXPECT_TRUE(Car()->FrontWheel()->useMotor());
  // The stunt state is read only after a frame has run; this name is the idle state that stunts
  // fall back to when a charge lapses.
  Frames(1);
  EXPECT_EQ(Car()->StuntController()->State(), "空状态");
}

// The levels and the car id are written after the launch but before any frame runs, so they are in
// place when the track makes the car. Each part gets a different level (3, 2, 4, 5), so a value
// taken with another part's level would show wherever the rows differ.
TEST_F(SpawnTest, TheCarTakesTheRowsOfItsUpgradeLevelsAndTheWheelsTheTurbinesGrip) {
  Launch("TestTrack");
  // Upgrades bought earlier: engine 3, suspension 2, body 4, turbine 5 for car 2.
  Engine::PlayerPrefs::SetInt("PlayerCar_Engine_Levle_ID_2", 3);
  Engine::PlayerPrefs::SetInt("PlayerCar_Hang_Levle_ID_2", 2);
  Engine::PlayerPrefs::SetInt("PlayerCar_Body_Levle_ID_2", 4);
  Engine::PlayerPrefs::SetInt("PlayerCar_Turbine_Levle_ID_2", 5);
  Track()->carID = 2;
  ASSERT_TRUE(RunUntil([&] { return Car() != nullptr; }, 10));
  const GameCode::PlayerCarData& car = GameCore::Game::PlayerManager()->AllCarDataManager()->GetPlayerCarDataByID(2);
  // Finds a row by its Level field, not by its position. A missing level records a failure and
  // still returns the first row, because the lambda must return a value; the list must therefore
  // not be empty.
  auto row = [](const auto& rows, int level) {
    for (const auto& r : rows)
      if (r.Level == level) return r;
    ADD_FAILURE() << "no row " << level;
    return rows.front();
  };
  // Weight and damage reduction sit on the car's own entry and need no level. Casting the table's
  // number to float gives both sides the same rounding, so exact comparison works.
  EXPECT_EQ(Info().CarWeight(), static_cast<float>(car.CarWeight));
  EXPECT_EQ(Info().DamageReduction_CarTop(), static_cast<float>(car.DamageReduction_CarTop));
  EXPECT_EQ(Info().MaxForwardMotorSpeed(), static_cast<float>(row(car.Level_Engine, 3).MaxForwardMotorSpeed));
  EXPECT_EQ(Info().PerFrameBackBrakingForce(), static_cast<float>(row(car.Level_Engine, 3).PerFrameBackBrakingForce));
  // HP comes from the Level_Hang row, not from Level_Body.
  EXPECT_EQ(Info().HP(), row(car.Level_Hang, 2).HP);
  EXPECT_EQ(Info().PerFrameTurnAngle_Unusual(), static_cast<float>(row(car.Level_Body, 4).PerFrameTurnAngle_Unusual));
  EXPECT_EQ(Info().NitrogenMaxTroque(), static_cast<float>(row(car.Level_Turbine, 5).NitrogenMaxTroque));
  Frames(1);
  EXPECT_EQ(Harm().CurHp(), static_cast<float>(row(car.Level_Hang, 2).HP));
  // The test scene's spawn reads the grip for car 2 but sets it on the selected car's
  // material; car 2's own wheels keep their file's grip.
  auto* selected = Engine::Resources::Load<Engine::PhysicsMaterial2D>("PhysicsMaterial/PlayerCar/CarWheel_00");
  EXPECT_EQ(selected->friction(), static_cast<float>(row(car.Level_Turbine, 5).NitrogenMaxTroque));
}

// Car 0 is both spawned and selected here, so the grip written to the material can be read back
// through the car's own wheel collider.
TEST_F(SpawnTest, TheSelectedCarsWheelsGetItsTurbineGrip) {
  Launch("TestTrack");
  Engine::PlayerPrefs::SetInt("PlayerCar_Turbine_Levle_ID_0", 4);
  ASSERT_TRUE(RunUntil([&] { return Car() != nullptr; }, 10));
  const double grip = GameCore::Game::PlayerManager()->AllCarDataManager()->Get_NitrogenMaxTroque(0);
  auto* wheel = Car()->FrontWheel()->connectedBody()->GetComponent<Engine::CircleCollider2D>();
  ASSERT_NE(wheel, nullptr);
  ASSERT_NE(wheel->sharedMaterial(), nullptr);
  EXPECT_EQ(wheel->sharedMaterial()->path(), "PhysicsMaterial/PlayerCar/CarWheel_00");
  EXPECT_EQ(wheel->friction(), static_cast<float>(grip));
}

// The tables hold ids 0 to 3, so 9 has no entry. The object count is taken with the track already
// running; an equal count afterwards shows the throw left nothing half-built behind.
TEST_F(SpawnTest, ACarTheTablesLackThrowsBeforeAnythingIsMade) {
  ASSERT_NO_FATAL_FAILURE(StartTrack(21, -1, 0.8f));
  GameCode::PlayerCarController* before = Car();
  const size_t objects = Engine::Runtime::Get().liveObjectCount();
  GameCode::PlayerManager* manager = GameCore::Game::PlayerManager();
  EXPECT_THROW(manager->CreatePlayerCar(9, {0, 5, 0}, Engine::Quaternion::identity()),
               GameCode::CarDataException::NotFindCarIDException);
  EXPECT_EQ(Car(), before) << "no car is made when the tables lack the id";
  EXPECT_EQ(Engine::Runtime::Get().liveObjectCount(), objects);
}

TEST_F(SpawnTest, PauseHoldsThePositionButLetsTheCarTurnAndRecoverFreesIt) {
  ASSERT_NO_FATAL_FAILURE(StartTrack(21, -1, 0.8f));
  Accelerator(true);
  Frames(40);
  // The pedal is still down here, so the zero force and cleared flag come from Pause itself, not
  // from a release.
  Car()->Pause();
  EXPECT_EQ(Car()->CurDrivingForce(), 0);
  EXPECT_FALSE(Car()->IsClickMotorTorque());
  Accelerator(false);
  Frames(2);
  const Engine::Vector2 held = Body().position();
  // A spin is the only push given, so the body must turn while its position stays within a
  // millimetre-sized tolerance.
  Body().AddTorque(50, Engine::ForceMode2D::Impulse);
  Frames(20);
  EXPECT_NEAR(Body().position().x, held.x, 1e-3f);
  EXPECT_NEAR(Body().position().y, held.y, 1e-3f);
  EXPECT_GT(std::abs(Pitch()), 1.0f) << "rotation stays free";
  Car()->RecoverCar();
  EXPECT_EQ(Body().constraints(), Engine::RigidbodyConstraints2D::None);
  Frames(60);
  EXPECT_GT(std::abs(Body().position().y - held.y) + std::abs(Body().position().x - held.x), 0.01f);
}

// The boost lasts 300 frames. The second kill comes at frame 180; the checks fall at 298 (still
// on) and 302 (off). Had the second kill restarted the wait, the boost would have run to frame
// 480.
TEST_F(SpawnTest, TwoKillsThreeSecondsApartEndTheBoostFiveSecondsAfterTheFirst) {
  ASSERT_NO_FATAL_FAILURE(StartHeldCar());
  Car()->killMascot();
  EXPECT_EQ(Car()->KillMascotSupperRate(), 3);
  Frames(3 * 60);
  Car()->killMascot();
  Frames(2 * 60 - 2);
  EXPECT_TRUE(Car()->IskillMascot());
  Frames(4);
  EXPECT_FALSE(Car()->IskillMascot()) << "the first kill's reset ends the boost";
}

TEST_F(SpawnTest, WithTheBoostTheForceGrowsThreeStepsAFrame) {
  ASSERT_NO_FATAL_FAILURE(StartTrack(21, -1, 0.8f));
  Car()->killMascot();
  Accelerator(true);
  Frames(1);
  EXPECT_NEAR(Car()->CurDrivingForce(), 3 * Info().PerFrameForwardDrivingForce(), 1e-4f);
  EXPECT_EQ(Car()->FrontWheel()->motor().motorSpeed, 3 * Info().MaxForwardMotorSpeed());
  Frames(40);
  // The cap test leaves the boost out: the force ends past the cap by less than a step.
  const float cap = Info().MaxForwardDrivingForce();
  // The force is compared with the plain cap, but each step added is tripled. With a cap of 10 and
  // a step of 1 it goes 3, 6, 9, 12: 9 is still under the cap, so one more step lands, and 12
  // stays below 13. The 41 frames run here end well within the boost's 300.
  EXPECT_GE(Car()->CurDrivingForce(), cap);
  EXPECT_LT(Car()->CurDrivingForce(), cap + 3 * Info().PerFrameForwardDrivingForce());
}

}  // namespace
