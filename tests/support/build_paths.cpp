/*
 * Gives tests the build's program and folder paths as strings, each taken from a macro that is
 * expanded when this unit is compiled.
 */
#include "tests/support/build_paths.h"

namespace TestPaths {

// Each call builds a new string from the macro's text, and none checks that the path exists.
std::string GameProgram() { return AQN_GAME_PROGRAM; }
std::string LauncherProgram() { return AQN_LAUNCHER_PATH; }
std::string InstallerProgram() { return AQN_INSTALLER_PATH; }
std::string SlicewrightProgram() { return AQN_SLICEWRIGHT_PROGRAM; }
std::string CrashProbe() { return AQN_CRASH_PROBE; }
std::string GuardProbe() { return AQN_GUARD_PROBE; }
std::string BuiltDataFolder() { return AQN_DATA_DIR; }
std::string SourceDataFolder() { return AQN_DATA_SOURCE_DIR; }
std::string InstalledSettingsFile() { return AQN_INSTALLED_SETTINGS; }
std::string FontFolder() { return AQN_FONT_DIR; }
std::string ContentGenReadme() { return AQN_CONTENTGEN_README; }
std::string SlicewrightSourceFolder() { return AQN_SLICEWRIGHT_SOURCE_DIR; }

} // namespace TestPaths
