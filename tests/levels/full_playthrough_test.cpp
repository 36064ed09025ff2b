// The whole game as a new player meets it: a fresh install, the splash, the menus to mission 1,
// level 1 and the garage's Play on the first vehicle shown, the autopilot parking that car, the
// level-complete panel with its figures and reward, "Next" straight into level 2, and home to
// the menu with level 2 open.

#include <gtest/gtest.h>

#include <filesystem>
#include <system_error>

#include "app/game_app.h"
#include "app/game_services.h"
#include "app/script_host.h"
#include "core/game_controller.h"
#include "core/process_statics.h"
#include "mission_drive.h"
#include "platform/automation/script_runner.h"
#include "platform/prefs/pref_store.h"
#include "platform/scene/scene_manager.h"
#include "platform/scene/type_registry.h"
#include "platform/scene/world.h"
#include "shipped_plans.h"

namespace qv::levels {
namespace {

// Each expect guards the step after it, so a wrong screen is reported where it happens. The waits
// between taps let frames run, and the script ends with the mission scene loaded, as the drive
// needs.
constexpr const char* kToTheLevel = R"(
# The splash fills its bar for 168 frames, then the menu; a fresh install has 500 coins.
wait 4s
expect scene Main_MenuS
expect pref MyGold int 500
tap /Canvas/Screens/MainMenu/Play
wait 0.2s
tap /Canvas/Screens/LevelSelection/Missions/Mission1
wait 0.2s
tap /Canvas/Screens/LevelSelection/Levels/Level1
wait 0.2s
tap /Canvas/Screens/LevelSelection/Levels/Next
wait 0.2s
expect text /Canvas/Screens/Garage/Name "Hatchback"
tap /Canvas/Screens/Garage/Play
wait 4s
expect scene Mission1
)";

// The figures must agree with each other: 95 + 25 + 70 = 190, and the 500 coins of a fresh install
// plus 190 make 690. One completed level opens level 2 but leaves level 3 locked, and only level 1
// shows stars.
constexpr const char* kAfterParking = R"(
expect shown /HUD/Complete
expect text /HUD/Complete/Panel/Figures/Time/Value "95"
expect text /HUD/Complete/Panel/Figures/Bonus/Value "25"
expect text /HUD/Complete/Panel/Figures/RewardHit/Value "70"
expect text /HUD/Complete/Panel/Figures/Total/Value "190"
expect pref MyGold int 690
expect pref LevelsComplete1 int 1
wait 2s
tap /HUD/Complete/Panel/Buttons/Next
wait 3s
expect scene Mission1
expect text /HUD/Objective/Text "Take a right turn to park"
tap /HUD/TopBar/PauseButton
wait 0.2s
tap /HUD/Pause/Panel/Buttons/Home
wait 3s
expect scene Main_MenuS
expect pref MyGold int 690
tap /Canvas/Screens/MainMenu/Play
wait 0.2s
expect hidden /Canvas/Screens/LevelSelection/Levels/Level2/Lock
expect shown /Canvas/Screens/LevelSelection/Levels/Level3/Lock
expect shown /Canvas/Screens/LevelSelection/Levels/Level1/Stars
expect hidden /Canvas/Screens/LevelSelection/Levels/Level2/Stars
)";

// A fresh install's data folder and process, cleared again however the test ends.
class FreshInstall {
 public:
  // The process id in the folder name keeps test processes running side by side out of each
  // other's data. The statics are reset here too, so nothing an earlier test left in this process
  // reaches the new install.
  FreshInstall()
      : dir_(std::filesystem::temp_directory_path() / ("qv_full_" + std::to_string(getpid()))) {
    quorvale::resetProcessStatics();
  }
  ~FreshInstall() {
    quorvale::resetProcessStatics();
    // With an error code remove_all reports failure instead of throwing, which a destructor must
    // not do; a folder that was never created is fine as well.
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
  }
  // A copy's destructor would delete the folder while the original still uses it.
  FreshInstall(const FreshInstall&) = delete;
  FreshInstall& operator=(const FreshInstall&) = delete;
  [[nodiscard]] std::filesystem::path dataDir() const { return dir_ / "data"; }

 private:
  std::filesystem::path dir_;
};

// The scene's nodes go before the services their components use, also when an ASSERT leaves
// the test early.
class NodesFirst {
 public:
  explicit NodesFirst(scene::World& world) : world_(world) {}
  ~NodesFirst() { world_.destroyAllNodes(); }
  NodesFirst(const NodesFirst&) = delete;
  NodesFirst& operator=(const NodesFirst&) = delete;

 private:
  scene::World& world_;
};

TEST(FullPlaythrough, FreshInstallToLevelTwoOpen) {
  // Declared first, so the folder is removed only after the world and services in the inner block
  // are gone.
  const FreshInstall install;
  app::Options options;
  options.headless = true;
  options.dataDir = install.dataDir().string();
  const app::AssetPaths paths =
      app::findAssetPaths(QV_SOURCE_DIR "/assets", QV_BUILD_DIR "/quorvale");
  // Lives outside the block because the world keeps a pointer to it.
  scene::TypeRegistry registry;
  app::registerAllComponents(registry);
  {
    scene::World world(&registry);
    app::GameServices services(options, paths, world);
    // Locals are destroyed in reverse order, so this has to come after services for the nodes to
    // go first.
    const NodesFirst nodesFirst(world);
    app::useAssetPaths(world.scenes(), paths);
    world.scenes().setWaitForBackgroundReads(true);
    ASSERT_TRUE(world.scenes().readSceneList().empty());
    ASSERT_TRUE(world.scenes().loadNow("Splash").empty());
    // The scripts and the autopilot share this one step, so game time runs on without a break from
    // the menus through the drive to the panel.
    auto frame = [&] {
      services.beginFrame();
      world.frame(MissionSession::kFrameSeconds);
      services.endFrame(MissionSession::kFrameSeconds);
    };
    app::GameScriptHost host(world, services, frame, MissionSession::kFrameSeconds);
    const auto menus =
        automation::runScript(automation::parseScript("to_the_level", kToTheLevel), host);
    // Stops the test here, since without the mission scene there is no level to drive.
    ASSERT_EQ(menus.exitCode, 0) << menus.message;

    const auto& level1 = shippedPlan(1).levels.at(0);
    // Takes over the world as the first script left it, so the plan must be that of the level
    // tapped in the menus, mission 1, level 1. The drive gets 30 seconds.
    const DriveOutcome drive = driveLoadedLevel(world, services, level1, 30.0f, frame);
    ASSERT_TRUE(drive.error.empty()) << drive.error;
    ASSERT_TRUE(drive.completePanel)
        << "the autopilot did not complete level 1 (route done: " << drive.routeDone
        << ", failed panel: " << drive.failedPanel << ", hits: " << drive.hurdleHits << ")";
    EXPECT_LT(drive.hurdleHits, 4);

    const auto after =
        automation::runScript(automation::parseScript("after_parking", kAfterParking), host);
    // Doesn't stop the test, so the stars are still checked when a step of the second script
    // fails.
    EXPECT_EQ(after.exitCode, 0) << after.message;
    // The default of 0 makes a missing entry fail the lower bound.
    const int stars = services.prefs().getInt("Mission1Level1Stars", 0);
    EXPECT_GE(stars, 1) << "the level's stars are kept for its tile";
    EXPECT_LE(stars, 3);
  }
}

}  // namespace
}  // namespace qv::levels
