#pragma once

#include <string>

// A message as the game state hands it to the layers and the message queue,
// which lie above it: the publisher (the message's name), its data text and
// its integer parameter.
struct StateMessage {
    std::string publisher;
    std::string data;
    int integer = 0;
};

// What the screensaver operations of the game state need of the parts above
// it: the widgets of the layers, the message queue, the resource groups and
// the rain. The application installs the program's own; tests install fakes.
class ScreensaverLinks {
public:
    virtual ~ScreensaverLinks() = default;

    virtual bool HasLayer(const std::string& layer) = 0;
    // The widget's answer to a query, in answer; false (answer untouched)
    // when the layer or the widget does not exist.
    virtual bool QueryWidget(const std::string& layer, const std::string& widget, const StateMessage& query,
        StateMessage& answer) = 0;
    // False when the layer or the widget does not exist.
    virtual bool SendToWidget(const std::string& layer, const std::string& widget, const StateMessage& message) = 0;
    // Puts the message at the end of the queue.
    virtual void PutMessage(const StateMessage& message) = 0;

    virtual void UploadResourceGroup(const std::string& group) = 0;
    virtual void ReleaseResourceGroup(const std::string& group) = 0;

    // The rain of the backgrounds.
    virtual void SetRainEnabled(bool enabled) = 0;
    virtual void SetRainBoltRange(int yMin, int yMax) = 0;
    virtual void ResetRainLightning() = 0;
};
