#pragma once

#include "engine/render/rich_text.h"
#include "engine/render/text_variables.h"
#include "gui/layer.h"

#include <map>
#include <string>
#include <vector>

namespace Core {

// Owns every layer of the program and the text tables: the plain texts and
// the formatted texts that widgets look up by "#id", and the text variables
// that formatted texts show. Layers are built once and kept for the whole
// run; the tables only ever grow, and an id or a layer name keeps its first
// definition.
class GUIManager {
public:
    GUIManager();
    // Deletes every layer it still holds. The program's shut-down has
    // released them all by then (ReleaseAllLayers), since their widgets may
    // use objects destroyed before this one.
    ~GUIManager();

    GUIManager(const GUIManager&) = delete;
    GUIManager& operator=(const GUIManager&) = delete;

    // Runs the Lua files of the file's "include" elements, then builds a
    // layer from each "Layer" element. A file that cannot be read loads
    // nothing.
    void LoadLayers(const std::string& path);
    // Reads the "string" and "text" elements of a text-resources file.
    void LoadText(const std::string& path);
    // The layer of that name, or null.
    Layer* getLayer(const std::string& name) const;
    // Deletes every layer built so far; the program keeps its layers for
    // the whole run, tests start from none.
    void DeleteLayers();

    // Declares a text variable with an empty value.
    void AddVariable(const std::string& name);
    // Stores the value (declaring the variable when needed) and lays out
    // again every formatted text that shows variables.
    void SetVariable(const std::string& name, const std::string& value);

    // Makes these tables the ones that widgets ("#id" texts) and formatted
    // texts (variables) read.
    void PublishTextTable();
    // Whether LoadLayers steps the start-up loading screen once per layer;
    // on unless the application turns it off.
    void SetLayerLoadingProgress(bool on) { m_layerLoadingProgress = on; }

    const std::map<std::string, std::string>& GetStrings() const { return m_strings; }
    const std::map<std::string, std::string>& GetVariables() const { return m_variables; }

private:
    std::map<std::string, Layer*> m_layers;
    // Every layer built, including those whose name an earlier layer took.
    std::vector<Layer*> m_builtLayers;
    std::map<std::string, std::string> m_strings;
    std::map<std::string, RichText> m_formattedTexts;
    std::map<std::string, std::string> m_variables;
    MapTextVariables m_textVariables;
    bool m_layerLoadingProgress = true;
};

// The program's GUI manager (Lua "GUI").
extern GUIManager guiManager;

// The end of the run's release of every layer and widget: the screen and
// the input router forget them, the queued messages (which may point to
// widgets) go, and the GUI manager deletes them. It runs while the sound
// system, the render device, the particles and the rain, which widgets use
// and which are destroyed before the GUI manager, still exist.
void ReleaseAllLayers();

} // namespace Core
