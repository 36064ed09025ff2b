#pragma once
// The keys under which the game keeps its state in the preference store, with the default every
// reader passes. Keys are case-sensitive and spelled as the game has always spelled them
// ("Madikit" included): renaming one would lose every player's saved value.
//
// Vehicle ownership has no fixed key: each vehicle's display name, as set in the garage's
// vehicle list, is its own int key (1 = owned).

#include <cstdint>
#include <string>
#include <string_view>

namespace quorvale::keys {

inline constexpr std::string_view kMyGold = "MyGold";              // int, 0: coins
inline constexpr std::string_view kFirstInstall = "FirstInstall";  // int, 0: coins given yet
inline constexpr std::string_view kUnlockedMissions = "UnlockedMissions";  // int, 1
inline constexpr std::string_view kControls = "Controls";                  // int, 0: steering mode
inline constexpr std::string_view kRotationSensitivity = "Rotation_Sensitivity";  // float, 0.5
inline constexpr std::string_view kSoundValue = "SoundValue";    // int, 0: off flag, 0 = sound on
inline constexpr std::string_view kMusicValue = "MusicValue";    // int, 0: off flag, 0 = music on
inline constexpr std::string_view kFutureDate = "FutureDate";    // string, "": next daily reward
inline constexpr std::string_view kCurrentItem = "CurrentItem";  // int, 0: next bonus slot
inline constexpr std::string_view kMadikit = "Madikit";          // int, 1: health kits
inline constexpr std::string_view kResetState = "resetstate";    // int, written 0, never read
inline constexpr std::string_view kEffect = "effect";            // int, written 0, never read
inline constexpr std::string_view kGraphics = "Graphics";  // int, 0: Auto; 1 Low, 2 Medium, 3 High
inline constexpr std::string_view kRemoveAds = "removeAds";  // int, 0: read and ignored
inline constexpr std::string_view kGhost = "Ghost";  // int, 0: off; 1 shows the best run's ghost

inline constexpr std::int32_t kDefaultUnlockedMissions = 1;
inline constexpr float kDefaultRotationSensitivity = 0.5f;
inline constexpr std::int32_t kDefaultMissionLevels = 1;
inline constexpr std::int32_t kDefaultMadikit = 1;
inline constexpr std::int32_t kStartingGold = 500;

// "LevelsComplete" followed by the level number: 1 once a level with that number has been
// completed in any mission (LevelsComplete3).
std::string levelsCompleteKey(std::int32_t levelNumber);

// "Mission", the mission number, "Levels" (Mission2Levels): levels open in that mission. Nothing
// writes it, so it reads kDefaultMissionLevels.
std::string missionLevelsKey(std::int32_t missionNumber);

// "Mission", the mission number, "Level", the level number, "Stars" (Mission2Level5Stars): the
// most stars (1..3) a completion of that level of that mission has earned; absent until then.
std::string levelStarsKey(std::int32_t missionNumber, std::int32_t levelNumber);

}  // namespace quorvale::keys
