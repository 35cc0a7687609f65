#include "artefacts/artefact_catalogue.h"

#include "engine/core/conversions.h"
#include "engine/core/global_order.h"
#include "engine/system/log.h"
#include "engine/system/paths.h"

#include <tinyxml2.h>

ArtefactCatalogue artefactCatalogue AQN_GLOBAL(ArtefactCatalogue);

const char* const ArtefactCatalogue::kFileName = "Artefact.xml";

namespace {

const char kLogTitle[] = "Artefacts";

} // namespace

ArtefactCatalogue::ArtefactCatalogue() = default;
ArtefactCatalogue::~ArtefactCatalogue() = default;

void ArtefactCatalogue::Load()
{
    // Without a word the game would just show no artefacts; the content
    // maker learns why from the log.
    if (!FileExists(kFileName)) {
        LogError(kLogTitle, std::string(kFileName) + " is missing: no artefacts are loaded");
        return;
    }
    tinyxml2::XMLDocument document;
    if (document.LoadFile(NativePath(kFileName).c_str()) != tinyxml2::XML_SUCCESS) {
        LogError(kLogTitle,
            std::string(kFileName) + " cannot be read (" + document.ErrorStr() + "): no artefacts are loaded");
        return;
    }
    const tinyxml2::XMLElement* root = document.RootElement();
    if (root == nullptr) {
        LogError(kLogTitle, std::string(kFileName) + " holds no element: no artefacts are loaded");
        return;
    }
    int index = 0;
    // The index advances in the loop step together with the sibling, so it always equals the
    // position this call gives the entry.
    for (const tinyxml2::XMLElement* entry = root->FirstChildElement("Artefact"); entry != nullptr;
         entry = entry->NextSiblingElement("Artefact"), ++index) {
        // A deque's emplace_back leaves references to earlier pictures valid, which is what lets
        // holders keep plain pointers into the list.
        m_pictures.emplace_back(index);
        ArtefactPicture& picture = m_pictures.back();
        picture.ReadXml(*entry);
        // The id is only known after ReadXml, so the map entry comes last. emplace leaves the
        // index of an id that is already known untouched.
        m_indexById.emplace(picture.GetId(), index);
    }
}

ArtefactPicture& ArtefactCatalogue::GetArtefact(const std::string& id)
{
    if (m_pictures.empty()) {
        LogError(kLogTitle, "No artefact " + id + ": the artefacts are not loaded");
        return ArtefactPicture::Missing();
    }
    // operator[] stores an unknown id with the value 0, so a later FindIndex for that id returns 0
    // rather than -1.
    return GetArtefactAt(m_indexById[id]);
}

ArtefactPicture& ArtefactCatalogue::GetArtefactAt(int index)
{
    if (index < 0 || index >= GetCount()) {
        LogError(kLogTitle,
            "No artefact at index " + IntToString(index) + ": there are " + IntToString(GetCount()));
        return ArtefactPicture::Missing();
    }
    return m_pictures[static_cast<size_t>(index)];
}

void ArtefactCatalogue::LoadSmallTexturesOf(const std::string& id)
{
    GetArtefact(id).LoadSmallTextures();
}

void ArtefactCatalogue::ReleaseSmallTexturesOf(const std::string& id)
{
    GetArtefact(id).ReleaseSmallTextures();
}

int ArtefactCatalogue::FindIndex(const std::string& id) const
{
    const auto found = m_indexById.find(id);
    return found != m_indexById.end() ? found->second : -1;
}

void ArtefactCatalogue::Clear()
{
    m_pictures.clear();
    m_indexById.clear();
}
