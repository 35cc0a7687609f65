#pragma once

// What the game state needs of the layers above it. The application installs
// the program's own links (game/screensaver_links.h) in the game state;
// tests install fakes.

#include <string>

// A message as the game state hands it to the layers and the message queue,
// which lie above it: the publisher (the message's name), its data text and
// its integer parameter.
struct StateMessage {
    std::string publisher;
    std::string data;
    int integer = 0;
};

// What the screensaver operations of the game state reach: the widgets of
// the layers, the message queue, the resource groups and the rain.
class ScreensaverLinks {
public:
    virtual ~ScreensaverLinks() = default;

    // Whether a layer of that name is loaded.
    virtual bool HasLayer(const std::string& layer) = 0;
    // The widget's answer to a query, in answer; false (answer untouched)
    // when the layer or the widget does not exist.
    virtual bool QueryWidget(const std::string& layer, const std::string& widget, const StateMessage& query,
        StateMessage& answer) = 0;
    // Gives the message to the widget; false when the layer or the widget
    // does not exist.
    virtual bool SendToWidget(const std::string& layer, const std::string& widget, const StateMessage& message) = 0;
    // Puts the message at the end of the queue.
    virtual void PutMessage(const StateMessage& message) = 0;
    // Uploads the resources of the group to the graphics device.
    virtual void UploadResourceGroup(const std::string& group) = 0;
    // Releases the resources of the group from the graphics device.
    virtual void ReleaseResourceGroup(const std::string& group) = 0;
    // Switches the backgrounds' rain on or off.
    virtual void SetRainEnabled(bool enabled) = 0;
    // The heights on the screen between which the rain's bolts strike.
    virtual void SetRainBoltRange(int yMin, int yMax) = 0;
    // Restarts the rain's storm cycle with a calm spell.
    virtual void ResetRainLightning() = 0;
};
