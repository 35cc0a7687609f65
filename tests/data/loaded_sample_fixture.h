#pragma once

// A test over the whole sample data loaded as the start script loads it:
// every resource file with every group uploaded on a device that keeps no
// pixels, the particle and effect files, the artefact catalogue, and the
// texts, measured in the fonts the resource files load. The levels of the
// hidden-object subsystem build on it from their elements of the layers
// file.

#include "tests/data/data_references.h"
#include "tests/data/sample_data_support.h"

#include "artefacts/artefact_catalogue.h"
#include "artefacts/artefact_picture.h"
#include "effects/effect_observer.h"
#include "effects/particle_manager.h"
#include "engine/render/font_table.h"
#include "engine/render/image_loader.h"
#include "engine/render/render_device.h"
#include "engine/render/text_variables.h"
#include "engine/resources/resource_manager.h"
#include "gui/controller_manager.h"
#include "gui/gui_manager.h"
#include "gui/text_table.h"
#include "state/game_info.h"

#include <tinyxml2.h>

#include <memory>
#include <set>
#include <string>

namespace sampledata {

class LoadedSampleDataTest : public DataFolderTest {
protected:
    void SetUp() override
    {
        DataFolderTest::SetUp();
        ASSERT_TRUE(g_renderDevice.Create(std::make_unique<PixelFreeGfxDevice>(m_device), 1));
        ImageLoader::SetDecodeBuffers(m_buffers.View());
        m_playerBefore = gameInfo.defaultPlayer;
        references = CollectReferences();
        Core::g_resourceManager.SetSoundSystem(nullptr);
        for (const std::string& file : references.resourceFiles) {
            Core::g_resourceManager.LoadResource(file);
        }
        for (const auto& entry : Core::g_resourceManager.GetTextures()) {
            m_groups.insert(entry.second.group);
        }
        for (const auto& entry : Core::g_resourceManager.GetRectangleTextures()) {
            m_groups.insert(entry.second.group);
        }
        m_groups.erase("");
        for (const std::string& group : m_groups) {
            Core::g_resourceManager.UploadResourceGroup(group);
        }
        for (const std::string& file : references.particleFiles) {
            particleManager.LoadParticles(file);
        }
        for (const std::string& file : references.effectFiles) {
            particleManager.LoadEffects(file);
        }
        ArtefactPicture::ResetSharedState();
        artefactCatalogue.Clear();
        artefactCatalogue.Load();
        SetFontMetrics(&g_renderDevice.GetFontTable());
        m_texts = std::make_unique<Core::GUIManager>();
        m_texts->PublishTextTable();
        for (const std::string& file : references.textFiles) {
            m_texts->LoadText(file);
        }
        gameInfo.defaultPlayer.usedArtefacts.clear();
        ASSERT_EQ(layers.LoadFile("Layers.xml"), tinyxml2::XML_SUCCESS);
    }

    void TearDown() override
    {
        Core::kernel.Flush();
        Core::kernel.Update(1.0f);
        Core::effectObserver.Update(10.0f);
        m_texts.reset();
        SetFontMetrics(nullptr);
        artefactCatalogue.Clear();
        ArtefactPicture::ResetSharedState();
        gameInfo.stages.clear();
        gameInfo.bonusBoxes.clear();
        gameInfo.defaultPlayer = m_playerBefore;
        // The frame sequences outlive DestroyAll: held by their group they
        // would stay on this test's device, and the next test's upload of
        // the group would find them held and upload nothing.
        for (const std::string& group : m_groups) {
            Core::g_resourceManager.ReleaseResourceGroup(group);
        }
        Core::g_resourceManager.DestroyAll();
        particleManager.Clear();
        TextTable::SetStrings(nullptr);
        TextTable::SetFormattedTexts(nullptr);
        // The texts' manager published its variables too: a later test that
        // loads texts before publishing its own would read them.
        SetTextVariables(nullptr);
        g_renderDevice.ClearFonts();
        g_renderDevice.SetTexture(0);
        g_renderDevice.Release();
        ImageLoader::SetDecodeBuffers(DecodeBuffers());
        DataFolderTest::TearDown();
    }

    // The element of a control in a layer of the layers file, or null.
    const tinyxml2::XMLElement* LayerControl(const std::string& layer, const char* tag) const
    {
        for (const tinyxml2::XMLElement* element = layers.RootElement()->FirstChildElement("Layer");
             element != nullptr; element = element->NextSiblingElement("Layer")) {
            const char* name = element->Attribute("name");
            const tinyxml2::XMLElement* controls = element->FirstChildElement("Controls");
            if (name != nullptr && name == layer && controls != nullptr) {
                return controls->FirstChildElement(tag);
            }
        }
        return nullptr;
    }

    DataReferences references;
    tinyxml2::XMLDocument layers;

private:
    FakeGfxRecord m_device;
    OwnedDecodeBuffers m_buffers;
    PlayerInfo m_playerBefore { "" };
    std::set<std::string> m_groups;
    std::unique_ptr<Core::GUIManager> m_texts;
};

} // namespace sampledata
