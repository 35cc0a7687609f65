#pragma once

#include "gui/controller.h"

#include <string>
#include <vector>

namespace Core {

// The one controller that keeps the widgets' running particle effects and
// advances them with every pass of the controller kernel. The frame loop
// hands it to the kernel before the first frame; it never finishes, so the
// kernel keeps it for the whole run. Until particle effects exist it has
// none to keep.
class EffectObserver : public IController {
public:
    EffectObserver();

    void Update(float dt) override;
    bool IsFinished() override { return false; }

    // The names of the running effects, for the developer view.
    std::vector<std::string> GetRunningEffectNames() const;
};

// The program's observer. It lives for the whole process: the kernel that
// holds it never deletes a controller that does not finish.
extern EffectObserver effectObserver;

} // namespace Core
