#pragma once

// The surroundings of the panel, cell and assembling tests: on top of the
// artefact fixture, the pictures "#Cell", "#CellOff", "#TickPlaced" and
// "#TickAssembled" in the
// program's resource manager, a catalogue of artefacts sharing one folder
// whose small picture has odd sides, the panel's texts, a sound system that
// writes down the samples played, the pointer and its last button, and a
// game state whose active player the tests move about.
#include "engine/core/value_types.h"
#include "engine/sound/sound_system.h"
#include "gui/screen.h"
#include "state/ispy_constants.h"

#include "tests/artefacts/artefact_test_support.h"
#include "tests/engine/render/fake_gfx_device.h"
#include "tests/engine/sound/recording_audio_output.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace paneltest {

using Lines = std::vector<std::string>;

// The small picture of every test artefact: odd sides, so its halves round.
constexpr int kSmallWidth = 25;
constexpr int kSmallHeight = 17;
constexpr int kCellSide = 56;
// The artefacts' centre and silhouette shift.
const Point kCentre(9, 7);
const Point kSubstrShift(2, 3);

// The pointer and its last button as the application would tell them.
class PointerLinks : public Core::ScreenLinks {
public:
    Point GetCursorPos() const override { return cursor; }
    bool IsRightButton() const override { return rightButton; }
    bool IsInactive() const override { return false; }
    bool IsSplashLoopRunning() const override { return false; }
    bool IsSolidRectDrawn() const override { return false; }
    void ClearSolidRectDrawn() override {}
    void DrawSideTextures() override {}
    void DrawSideTexturesForMode(int) override {}

    Point cursor;
    bool rightButton = false;
};

// What one draw put on the device, the picture named.
struct Drawn {
    std::string picture; // "cell", "off", "small", "substr", "tick", "strip" or "other"
    float x;             // the lower left corner on the screen
    float y;
    float width;
    int alpha;
    uint32_t rgb;
};

class PanelFixture : public artefacttest::ArtefactFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    // The constants section of a "Constants" element's inner text.
    std::shared_ptr<const ISpyConstants> Constants(const std::string& children);
    // The constants every panel of the tests reads.
    std::shared_ptr<const ISpyConstants> PanelConstants();
    // Writes "Artefact.xml" with one entry per id and loads the catalogue.
    void LoadCatalogue(const std::vector<std::string>& ids);
    Lines TakeSamples();
    // Another sample that TakeSamples names.
    void RecordSample(const std::string& name);
    // The draws since the last call, the additive shine strips of one
    // picture folded into one entry.
    std::vector<Drawn> TakeDrawn() { return Take(true); }
    // The same with every draw as it was made: additive draws one by one.
    std::vector<Drawn> TakeEachDrawn() { return Take(false); }
    static Lines Pictures(const std::vector<Drawn>& drawn);

    // Campaign stage 1 with the ids in one match-3 level, and the active
    // player in it with the game type and round.
    void SetStage(const std::vector<std::string>& ids, const std::string& gameType, int round);

    PointerLinks links;
    RecordingAudioOutput* audio = nullptr;
    std::unique_ptr<Sound::SoundSystemImpl> sound;
    std::map<std::string, std::string> texts;

private:
    std::string PictureOf(const FakeGfxRecord::Draw& draw) const;
    std::vector<Drawn> Take(bool foldStrips);

    std::map<std::string, std::string> m_sampleByCall;
    size_t m_seenDraws = 0;
    std::vector<std::unique_ptr<tinyxml2::XMLDocument>> m_constantDocuments;
};

} // namespace paneltest
