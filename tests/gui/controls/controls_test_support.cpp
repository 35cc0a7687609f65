/*
 * Installs the controls' surroundings for a test and takes them away afterwards: a recording
 * cursor, a sound system over a recording output, a picture table that answers the layers' picture
 * lookup, and text tables. Each helper installs itself in its constructor and uninstalls itself in
 * its destructor, so it works only while it lives. The fixtures' SetUp and TearDown order these
 * steps. When drawing, the fake device is created first so that pictures added later are uploaded,
 * and it is released last.
 */
#include "tests/gui/controls/controls_test_support.h"

#include "engine/render/font.h"
#include "engine/render/render_device.h"
#include "engine/render/texture.h"
#include "game/factory_types.h"
#include "gui/controls/control_services.h"
#include "gui/factories.h"
#include "gui/layer_services.h"
#include "gui/message_manager.h"
#include "gui/text_table.h"

namespace controlstest {

namespace {

// The PictureTable constructor sets this and its destructor clears it. LookUp reads it without a
// check, so lookups work only while a table lives.
const PictureTable* g_pictures = nullptr;

RectangleTexture* LookUp(const std::string& hashId) { return g_pictures->Get(hashId); }

} // namespace

// Swapping returns every call recorded so far and leaves the list empty for the next Take.
Lines RecordingCursor::Take()
{
    Lines taken;
    taken.swap(calls);
    return taken;
}

// The raw pointer is kept before ownership passes to m_sound. This relies on m_output being
// declared before m_sound, so it is set first.
SampleRecorder::SampleRecorder()
    : m_output(new RecordingAudioOutput)
    , m_sound(std::unique_ptr<Platform::AudioOutput>(m_output))
{
    m_sound.Init(nullptr);
    for (const char* name : { "ButtonClick", "MouseOverButton", "CheckboxClick", "SliderClick", "WindowFade",
             "PushCrossSlide", "PopCrossSlide", "FlyWindow", "ShowTooltip" }) {
        Add(name);
    }
    // This recorder becomes the controls' sound system until its destructor restores the global
    // one.
    GUI::SetControlSoundSystem(&m_sound);
}

void SampleRecorder::Add(const std::string& name)
{
    m_sound.AddSample(name, name + ".wav", 1, 1.0f, -1.0f, 0.0f, -101);
    // The key holds the sample's first handle followed by a comma, so handle 1 never matches a
    // call beginning "SamplePlay(12,".
    const Platform::AudioHandle handle = m_sound.FindSample(name)->variants.at(0).first;
    m_names["SamplePlay(" + std::to_string(handle) + ","] = name;
    // Calls made while adding the sample are discarded, so TakePlayed reports only plays.
    m_output->Take();
}

SampleRecorder::~SampleRecorder() { GUI::SetControlSoundSystem(&Sound::g_soundSystem); }

// Every output call since the last Take is matched against the known prefixes, and each match adds
// that sample's name. Calls for unknown samples are dropped.
Lines SampleRecorder::TakePlayed()
{
    Lines played;
    for (const std::string& call : m_output->Take()) {
        for (const auto& [prefix, name] : m_names) {
            if (call.compare(0, prefix.size(), prefix) == 0) {
                played.push_back(name);
            }
        }
    }
    return played;
}

// TakeNewest returns the newest message first, so each one is inserted at the front to give the
// oldest first.
Lines TakeMessages()
{
    Lines messages;
    while (!Core::MessageManager.IsEmpty()) {
        const Message message = Core::MessageManager.TakeNewest();
        messages.insert(messages.begin(), message.getPublisher() + " " + message.getData());
    }
    return messages;
}

PictureTable::PictureTable()
{
    g_pictures = this;
    GUI::SetLayerTextureLookup(&LookUp);
}

PictureTable::~PictureTable()
{
    GUI::SetLayerTextureLookup(nullptr);
    g_pictures = nullptr;
}

RectangleTexture* PictureTable::Add(const std::string& hashId, int width, int height, const Color& colour)
{
    // The first character is dropped as the "#", so "#Red" is written as "Red.png".
    const std::string file = hashId.substr(1) + ".png";
    texturetest::WriteFilledPng(file, width, height, colour.r, colour.g, colour.b, colour.a);
    return Put(hashId, std::make_unique<RectangleTexture>(file, false));
}

// The table keeps ownership and returns a plain pointer. An id added again replaces the earlier
// picture and deletes it.
RectangleTexture* PictureTable::Put(const std::string& hashId, std::unique_ptr<RectangleTexture> picture)
{
    if (g_renderDevice.IsCreated()) {
        EXPECT_TRUE(picture->Upload(true)) << hashId;
    }
    RectangleTexture* added = picture.get();
    m_pictures[hashId] = std::move(picture);
    return added;
}

RectangleTexture* PictureTable::Get(const std::string& hashId) const
{
    const auto found = m_pictures.find(hashId);
    return found == m_pictures.end() ? nullptr : found->second.get();
}

TextEntries::TextEntries()
{
    TextTable::SetStrings(&m_strings);
    TextTable::SetFormattedTexts(&m_formatted);
}

TextEntries::~TextEntries()
{
    TextTable::SetStrings(nullptr);
    TextTable::SetFormattedTexts(nullptr);
}

// operator[] makes the entry or reuses it. The pointer stays valid because std::map nodes do not
// move.
RichText* TextEntries::AddFormatted(const std::string& id, const std::string& text, const std::string& font)
{
    RichText& added = m_formatted[id];
    added.SetText(text, font, 0, 1.0f);
    return &added;
}

void ControlsFixture::SetUp()
{
    LayerFixture::SetUp();
    RegisterFactoryTypes();
    // Widgets report cursor changes to this fixture's recorder while the test runs.
    Widget::SetCursor(&cursor);
}

void ControlsFixture::TearDown()
{
    // The layer is destroyed first, while the cursor and the other helpers are still installed.
    m_layer.reset();
    Widget::SetCursor(nullptr);
    LayerFixture::TearDown();
}

void ControlsDrawFixture::SetUp()
{
    // The device exists before the fixture's SetUp, so pictures added in a test's SetUp are
    // uploaded.
    ASSERT_TRUE(g_renderDevice.Create(std::make_unique<FakeGfxDevice>(record), 1));
    g_renderDevice.SetMatrixMode(RenderDevice::World);
    g_renderDevice.LoadIdentity();
    ControlsFixture::SetUp();
}

void ControlsDrawFixture::TearDown()
{
    // This runs in the reverse order of SetUp. The fonts, texture and colour are reset and
    // windowed mode is restored, so the next test starts from a plain device.
    ControlsFixture::TearDown();
    g_renderDevice.ClearFonts();
    g_renderDevice.SetTexture(0);
    g_renderDevice.SetColor(Color());
    g_renderDevice.Release();
    g_renderDevice.SetFullScreen(false);
}

void ControlsDrawFixture::UseBackBuffer(int width, int height, bool fullScreen)
{
    // Release comes before Create so that the same record receives the new device's draws.
    g_renderDevice.Release();
    record.desktopWidth = width;
    record.desktopHeight = height;
    g_renderDevice.SetFullScreen(fullScreen);
    ASSERT_TRUE(g_renderDevice.Create(std::make_unique<FakeGfxDevice>(record), fullScreen ? 0 : 1));
    g_renderDevice.SetMatrixMode(RenderDevice::World);
    g_renderDevice.LoadIdentity();
}

Platform::GfxTexture ControlsDrawFixture::AddTestFont()
{
    texttest::WriteTestFont("test");
    Font font("test", false, 1.0f);
    EXPECT_TRUE(g_renderDevice.AddFont(font));
    // If the font has no glyph texture, 0 is returned.
    return font.GetTexture() != nullptr ? Handle(*font.GetTexture()) : 0;
}

Platform::GfxTexture ControlsDrawFixture::Handle(const Texture& texture)
{
    // The handle is found by binding the texture and reading what the device last bound.
    texture.Bind();
    return g_renderDevice.GetLastBoundTexture();
}

} // namespace controlstest
