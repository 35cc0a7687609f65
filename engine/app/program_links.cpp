/*
 * Connects the window and start-up interfaces to the program's own objects. Every method either
 * forwards to Sound::g_soundSystem, reads or writes one field of the global gameInfo, calls its
 * loader, or does nothing at all.
 */
#include "engine/app/program_links.h"

#include "engine/sound/sound_system.h"
#include "state/game_info.h"

void ProgramSound::Init(void* window)
{
    Sound::g_soundSystem.Init(window);
}

void ProgramSound::Release()
{
    Sound::g_soundSystem.Release();
}

void ProgramSound::Pause()
{
    Sound::g_soundSystem.Pause();
}

void ProgramSound::Resume()
{
    Sound::g_soundSystem.Resume();
}

bool ProgramGameState::IsDebugMode() const
{
    return gameInfo.IsDebugMode();
}

void ProgramGameState::SetFullScreenOption(bool fullScreen)
{
    // Only stores the option in gameInfo; nothing here changes the display mode.
    gameInfo.fullscreen = fullScreen;
}

void ProgramGameState::LoadGameState()
{
    gameInfo.LoadGameState();
}

// The level lists and the statistics rows join the game state later; until
// then the start-up goes on without them.
void ProgramGameState::LoadLevelList() {}
void ProgramGameState::LoadBonusLevelList() {}
void ProgramGameState::StartLevelRows() {}
void ProgramGameState::StartActionRows() {}

bool ProgramGameState::GetFullScreenOption() const
{
    return gameInfo.fullscreen;
}

void ProgramGameState::SetScreensaver(bool screensaver)
{
    gameInfo.isScreensaver = screensaver;
}
