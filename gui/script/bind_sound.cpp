#include "gui/script/registrations.h"

#include "engine/sound/sound_system.h"
#include "gui/message_manager.h"

#include <luabind/luabind.hpp>

namespace {

using Sound::SoundSystemImpl;

// Scripts hold no window: whatever they pass, the sound system starts on the
// window it was last given.
void InitSound(SoundSystemImpl& sound, const luabind::object&) { sound.Init(sound.GetWindow()); }

} // namespace

namespace Script {

void RegisterSoundAndQueueClasses(lua_State* state)
{
    using luabind::class_;
    using Core::MessageManagerImpl;
    // clang-format off
    luabind::module(state)[
        class_<SoundSystemImpl>("SoundSystem")
            .def("PlaySample", &SoundSystemImpl::PlaySample)
            .def("FadeInTrack", &SoundSystemImpl::FadeInTrack)
            .def("FadeInTrackContinue", &SoundSystemImpl::FadeInTrackContinue)
            .def("FadeOutTrack", &SoundSystemImpl::FadeOutTrack)
            .def("FadeOutAllTracks", &SoundSystemImpl::FadeOutAllTracks)
            .def("DelayPlayTrack", &SoundSystemImpl::DelayPlayTrack)
            .def("SetSoundVolume", &SoundSystemImpl::SetSoundVolume)
            .def("SetMusicVolume", &SoundSystemImpl::SetMusicVolume)
            .def("SetEnvironmentVolume", &SoundSystemImpl::SetEnvironmentVolume)
            .def("Release", &SoundSystemImpl::Release)
            .def("Init", &InitSound)
            .def("Reload", &SoundSystemImpl::Reload)
            .def("ReleaseAndInit", &SoundSystemImpl::ReleaseAndInit)
            .def("SaveState", &SoundSystemImpl::SaveState)
            .def("RestoreState", &SoundSystemImpl::RestoreState),
        // A message put in the queue is a copy that shares the script's
        // variable set.
        class_<MessageManagerImpl>("MessageManager")
            .def("putMessage", &MessageManagerImpl::putMessage)
    ];
    // clang-format on
}

} // namespace Script
