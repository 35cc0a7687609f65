#include "gui/gui_manager.h"

#include "engine/core/global_order.h"
#include "engine/resources/loading_progress.h"
#include "engine/system/log.h"
#include "engine/system/paths.h"
#include "gui/message_manager.h"
#include "gui/screen.h"
#include "gui/text_table.h"

#include <tinyxml2.h>

#include <cstring>
#include <string>

namespace Core {

GUIManager guiManager AQN_GLOBAL(GUIManager);

namespace {

// Loads a layers or texts file whose root is `rootName`. A file that
// cannot be used is logged with its name and, for a file cut short or
// mistyped, the line where reading stopped: what it would have built is
// missing from every screen after it.
const tinyxml2::XMLElement* LoadDocument(
    tinyxml2::XMLDocument& document, const std::string& path, const char* rootName)
{
    const char* const title = "GUI manager";
    if (document.LoadFile(NativePath(path).c_str()) != tinyxml2::XML_SUCCESS) {
        if (document.ErrorID() == tinyxml2::XML_ERROR_FILE_NOT_FOUND) {
            LogError(title, "Can't load " + path + ": there is no such file");
        } else {
            const int line = document.ErrorLineNum();
            LogError(title, "Can't load " + path + (line > 0 ? ", line " + std::to_string(line) : std::string())
                    + ": " + document.ErrorName());
        }
        return nullptr;
    }
    const tinyxml2::XMLElement* root = document.RootElement();
    if (root == nullptr || (rootName != nullptr && std::strcmp(root->Name(), rootName) != 0)) {
        LogError(title, "Can't load " + path + ": it holds no \"" + (rootName != nullptr ? rootName : "root")
                + "\" element");
        return nullptr;
    }
    return root;
}

} // namespace

GUIManager::GUIManager() : m_textVariables(&m_variables) {}

GUIManager::~GUIManager()
{
    DeleteLayers();
    // A manager that published its texts must not leave the text code
    // reading them once it is gone (tests build managers of their own).
    TextTable::Withdraw(&m_strings, &m_formattedTexts);
    if (GetTextVariables() == &m_textVariables) {
        SetTextVariables(nullptr);
    }
}

void GUIManager::DeleteLayers()
{
    for (Layer* layer : m_builtLayers) {
        delete layer;
    }
    m_builtLayers.clear();
    m_layers.clear();
}

void GUIManager::LoadLayers(const std::string& path)
{
    tinyxml2::XMLDocument document;
    const tinyxml2::XMLElement* root = LoadDocument(document, path, nullptr);
    if (root == nullptr) {
        return;
    }
    // The scripts come first wherever they stand in the file, so the layers'
    // handlers and widgets find the functions they define.
    for (const tinyxml2::XMLElement* include = root->FirstChildElement("include"); include != nullptr;
         include = include->NextSiblingElement("include")) {
        const char* file = include->GetText();
        if (file == nullptr || *file == '\0') {
            continue;
        }
        if (GUI::ScriptLink* link = GUI::GetScriptLink()) {
            link->DoFile(file);
        } else {
            LogError("GUI manager", std::string("No Lua host to run ") + file);
        }
    }
    for (const tinyxml2::XMLElement* element = root->FirstChildElement("Layer"); element != nullptr;
         element = element->NextSiblingElement("Layer")) {
        if (m_layerLoadingProgress) {
            DrawLoadingProgress();
        }
        if (element->Attribute("name") == nullptr) {
            LogError("GUI manager", "A \"Layer\" element in " + path + " has no name; it is left out");
            continue;
        }
        Layer* layer = new Layer(element);
        m_builtLayers.push_back(layer);
        m_layers.insert({layer->GetName(), layer});
    }
}

void GUIManager::LoadText(const std::string& path)
{
    tinyxml2::XMLDocument document;
    const tinyxml2::XMLElement* root = LoadDocument(document, path, "TextResources");
    if (root == nullptr) {
        return;
    }
    for (const tinyxml2::XMLElement* element = root->FirstChildElement("string"); element != nullptr;
         element = element->NextSiblingElement("string")) {
        const char* id = element->Attribute("id");
        if (id == nullptr) {
            continue;
        }
        const char* text = element->GetText();
        m_strings.insert({id, text != nullptr ? text : ""});
    }
    for (const tinyxml2::XMLElement* element = root->FirstChildElement("text"); element != nullptr;
         element = element->NextSiblingElement("text")) {
        const char* id = element->Attribute("id");
        if (id == nullptr) {
            continue;
        }
        // Both are built even when the id is taken: reading mark-up moves
        // the shared span style, which later texts start from.
        RichText formatted;
        formatted.LoadFromXml(element, "", "");
        m_formattedTexts.emplace(id, std::move(formatted));
        RichText plain;
        plain.LoadFromXml(element, "", "");
        m_strings.insert({id, plain.GetLineText(0)});
    }
}

Layer* GUIManager::getLayer(const std::string& name) const
{
    auto it = m_layers.find(name);
    return it == m_layers.end() ? nullptr : it->second;
}

void GUIManager::AddVariable(const std::string& name) { m_variables[name] = ""; }

void GUIManager::SetVariable(const std::string& name, const std::string& value)
{
    m_variables[name] = value;
    for (auto& entry : m_formattedTexts) {
        entry.second.Layout(false);
    }
}

void GUIManager::PublishTextTable()
{
    TextTable::SetStrings(&m_strings);
    TextTable::SetFormattedTexts(&m_formattedTexts);
    SetTextVariables(&m_textVariables);
}

void ReleaseAllLayers()
{
    screen.ForgetLayers();
    MessageManager.Clear();
    guiManager.DeleteLayers();
}

} // namespace Core
