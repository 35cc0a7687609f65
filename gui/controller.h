#pragma once

#include <string>

// Everything that changes over time without being a widget. Handed to the
// controller kernel, which updates it every frame until it is finished or
// killed and then deletes it.
class IController {
public:
    IController() : name("noname") {}
    explicit IController(const std::string& controllerName) : name(controllerName) {}
    virtual ~IController() = default;

    IController(const IController&) = delete;
    IController& operator=(const IController&) = delete;

    // dt: seconds of scaled frame time.
    virtual void Update(float dt) = 0;
    // Whether the controller is done; a subclass may do its final work here.
    virtual bool IsFinished() = 0;

    // Shown in the developer view.
    std::string name;
    // A running value that subclasses advance and test.
    float progress = 0.0f;
    // Set by the owner or the subclass: the kernel deletes the controller at
    // its next pass without asking IsFinished.
    bool killed = false;
    // While set the kernel does not update the controller (it still asks
    // IsFinished).
    bool paused = false;
};
