#include "engine/resources/loading_progress.h"

namespace {

// A plain pointer: set before any loading starts and read by whichever
// thread loads, never by two at once.
LoadingProgressStep s_step = nullptr;

} // namespace

void SetLoadingProgressStep(LoadingProgressStep step)
{
    s_step = step;
}

void DrawLoadingProgress()
{
    if (s_step != nullptr) {
        s_step();
    }
}
