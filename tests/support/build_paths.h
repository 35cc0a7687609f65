#pragma once

#include <string>

// Places in this clone's build and source trees that tests start or read.
// They differ between clones, so one small unit holds them all: the test
// files themselves are the same in every clone, and a second clone on the
// same machine finds them in the compiler cache.
namespace TestPaths {

std::string GameProgram();
std::string LauncherProgram();
std::string InstallerProgram();
std::string SlicewrightProgram();
std::string CrashProbe();
std::string GuardProbe();

// The build's data folder: the sample data and the generated content.
std::string BuiltDataFolder();
// The sample data as the repository holds it.
std::string SourceDataFolder();
// The settings file as the install step writes it.
std::string InstalledSettingsFile();
// The fonts the content generator draws its faces from.
std::string FontFolder();
std::string ContentGenReadme();
std::string SlicewrightSourceFolder();

} // namespace TestPaths
