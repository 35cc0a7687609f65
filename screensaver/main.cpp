// The screensaver launcher: answers a screensaver host's switches, starts the
// game in screensaver mode or paints the preview picture into the host's window.
#include "screensaver/launcher.h"

#include "platform/message_box_window.h"

#include <string>
#include <vector>

int main(int argc, char** argv)
{
    Platform::UseWindowMessageBoxes();
    const std::vector<std::string> args(argv, argv + argc);
    Screensaver::SystemLauncherPlatform platform;
    return Screensaver::LauncherMain(args, platform);
}
