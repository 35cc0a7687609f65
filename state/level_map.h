#pragma once

#include <optional>
#include <string>

// How the music of a kind of level starts: its track fades in over a time,
// looping. Match-3 levels fade in slowly; the hidden-object levels and the
// bonus quests quickly; the altar and every other screen start no music
// this way (empty result).
struct GameTrackFade {
    std::string track;
    float seconds = 0.0f;
};

// gameType is a game type such as "Match3"; track is the name that
// GameInfo::GetGameTrackName gives for it.
std::optional<GameTrackFade> GameTrackFadeFor(const std::string& gameType, const std::string& track);
