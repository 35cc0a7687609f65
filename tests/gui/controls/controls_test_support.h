#pragma once

// Surroundings for the tests of the controls: a cursor, a sound system and
// pictures and texts of their own, installed while a test runs, and layers
// built from layer-file text with the game's widget types.

#include "engine/core/value_types.h"
#include "engine/render/rich_text.h"
#include "engine/sound/sound_system.h"
#include "gui/layer.h"
#include "gui/screen.h"
#include "gui/widget_services.h"

#include "tests/engine/render/fake_gfx_device.h"
#include "tests/engine/render/text_test_support.h"
#include "tests/engine/render/texture_test_support.h"
#include "tests/engine/sound/recording_audio_output.h"
#include "tests/gui/gui_test_support.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

class RectangleTexture;
class Texture;

namespace controlstest {

using Lines = std::vector<std::string>;

// Writes down "normal", "active" or "pressed" for each picture asked of it.
class RecordingCursor : public GUI::WidgetCursorLinks {
public:
    void SetNormal() override { calls.push_back("normal"); }
    void SetActive() override { calls.push_back("active"); }
    void SetPressed() override { calls.push_back("pressed"); }
    Lines Take();

    Lines calls;
};

// The samples "ButtonClick", "MouseOverButton", "CheckboxClick" and
// "SliderClick" of the controls, "ShowTooltip" of the tooltips, "WindowFade",
// "PushCrossSlide" and "PopCrossSlide" of the transitions and "FlyWindow" of
// the slide transitions, on a sound system over a recording output, which is the
// controls' sound system while it lives.
class SampleRecorder {
public:
    SampleRecorder();
    ~SampleRecorder();
    SampleRecorder(const SampleRecorder&) = delete;
    SampleRecorder& operator=(const SampleRecorder&) = delete;

    // Another sample to record, by name.
    void Add(const std::string& name);
    // The names of the samples played since the last call.
    Lines TakePlayed();

private:
    RecordingAudioOutput* m_output;
    Sound::SoundSystemImpl m_sound;
    std::map<std::string, std::string> m_names; // "SamplePlay(<handle>," -> name
};

// Every queued message as "publisher data", oldest first; the queue is left
// empty.
Lines TakeMessages();

// The layers' pictures by "#id" while it lives: plain pictures of one colour
// written and loaded in the test's working folder, uploaded when the
// drawing device exists.
class PictureTable {
public:
    PictureTable();
    ~PictureTable();
    PictureTable(const PictureTable&) = delete;
    PictureTable& operator=(const PictureTable&) = delete;

    RectangleTexture* Add(const std::string& hashId, int width, int height, const Color& colour = Color());
    // A picture made by the test, uploaded when the drawing device exists.
    RectangleTexture* Put(const std::string& hashId, std::unique_ptr<RectangleTexture> picture);
    RectangleTexture* Get(const std::string& hashId) const;

private:
    std::map<std::string, std::unique_ptr<RectangleTexture>> m_pictures;
};

// The text table's plain and formatted texts while it lives, the formatted
// ones measured in the fonts of texttest::TextFixture ("small": letters 5
// wide, spaces 3, lines 20 high; "big": 10, 6 and 30) and any added to it.
class TextEntries {
public:
    TextEntries();
    ~TextEntries();
    TextEntries(const TextEntries&) = delete;
    TextEntries& operator=(const TextEntries&) = delete;

    void AddString(const std::string& id, const std::string& text) { m_strings[id] = text; }
    RichText* AddFormatted(const std::string& id, const std::string& text, const std::string& font);

    texttest::TextFixture text;

private:
    std::map<std::string, std::string> m_strings;
    std::map<std::string, RichText> m_formatted;
};

// The application's side of the screen while it lives: it notes what the
// widgets tell it (loading-cross requests, solid rectangles drawn) and
// answers the rest as a window at rest would.
class RecordingScreenLinks : public Core::ScreenLinks {
public:
    struct CrossRequest {
        float progress;
        int borderWidth;
        int borderHeight;
    };

    RecordingScreenLinks() { Core::SetScreenLinks(this); }
    ~RecordingScreenLinks() override { Core::SetScreenLinks(nullptr); }
    RecordingScreenLinks(const RecordingScreenLinks&) = delete;
    RecordingScreenLinks& operator=(const RecordingScreenLinks&) = delete;

    Point GetCursorPos() const override { return Point(0, 600); }
    bool IsInactive() const override { return false; }
    bool IsSplashLoopRunning() const override { return false; }
    bool IsSolidRectDrawn() const override { return !solidColors.empty(); }
    void ClearSolidRectDrawn() override { solidColors.clear(); }
    void DrawSideTextures() override {}
    void DrawSideTexturesForMode(int) override {}
    void RequestLoadingCross(float progress, int borderWidth, int borderHeight) override
    {
        crossRequests.push_back({ progress, borderWidth, borderHeight });
    }
    void SetSolidRectDrawn(const Color& color) override { solidColors.push_back(color); }

    std::vector<CrossRequest> crossRequests;
    std::vector<Color> solidColors;
};

// Layers of the game's widget types, the recording cursor, sound, pictures
// (in a working folder of the test's own) and texts.
class ControlsFixture : public guitest::LayerFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    // The layer of this test, built from the text of the elements inside
    // its "Controls".
    void BuildLayer(const std::string& controls)
    {
        m_layer = guitest::MakeLayer("<Layer name=\"L\"><Controls>" + controls + "</Controls></Layer>");
    }
    // The widget of that name in the layer built from the controls.
    template <class W>
    W* Build(const std::string& controls, const std::string& name)
    {
        BuildLayer(controls);
        W* widget = dynamic_cast<W*>(m_layer->getWidget(name));
        EXPECT_NE(widget, nullptr) << controls;
        return widget;
    }
    Layer& TheLayer() { return *m_layer; }

    texturetest::PictureWorkspace workspace;
    RecordingCursor cursor;
    SampleRecorder samples;
    PictureTable pictures;
    TextEntries texts;

private:
    std::unique_ptr<Layer> m_layer;
};

// A ControlsFixture on the recording drawing device.
class ControlsDrawFixture : public ControlsFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    // Writes the font of texttest::WriteTestFont as "test" and adds it to the
    // device; the device texture of its glyphs.
    Platform::GfxTexture AddTestFont();
    // The device texture of a picture or a font's glyphs.
    static Platform::GfxTexture Handle(const Texture& texture);
    // The device made again over a back buffer of that size (the desktop's
    // in full screen); the record keeps what was drawn before.
    void UseBackBuffer(int width, int height, bool fullScreen);
    // The alpha byte of a draw's first vertex.
    static int AlphaOf(const FakeGfxRecord::Draw& draw) { return static_cast<int>(draw.vertices.at(0).color >> 24); }

    FakeGfxRecord record;
};

} // namespace controlstest
