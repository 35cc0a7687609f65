#pragma once

#include "state/links.h"

#include <functional>
#include <string>

class Layer;

// The game state's screensaver links over the program's own parts: the
// layers that the lookup finds (the GUI manager's in the program), the
// message queue, the resource manager's groups and the rain.
class ProgramScreensaverLinks : public ScreensaverLinks {
public:
    using LayerLookup = std::function<Layer*(const std::string& name)>;

    ProgramScreensaverLinks();
    explicit ProgramScreensaverLinks(LayerLookup lookup);

    bool HasLayer(const std::string& layer) override;
    bool QueryWidget(const std::string& layer, const std::string& widget, const StateMessage& query,
        StateMessage& answer) override;
    bool SendToWidget(const std::string& layer, const std::string& widget, const StateMessage& message) override;
    void PutMessage(const StateMessage& message) override;
    void UploadResourceGroup(const std::string& group) override;
    void ReleaseResourceGroup(const std::string& group) override;
    void SetRainEnabled(bool enabled) override;
    void SetRainBoltRange(int yMin, int yMax) override;
    void ResetRainLightning() override;

private:
    LayerLookup m_lookup;
};
