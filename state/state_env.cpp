/*
 * Serves the game state's folder and log on its own: the working directory, ending in a slash, as
 * the base folder, and both log calls as "[title] text" lines on standard error.
 */
#include "state/state_env.h"

#include <cstdio>
#include <unistd.h>

// TEMPORARY until the log and paths land on main.
namespace StateEnv {

std::string BaseFolder()
{
    char buffer[4096];
    // A path longer than the buffer, or an unreadable working directory, fails getcwd; the
    // relative "./" is then returned.
    if (getcwd(buffer, sizeof buffer) == nullptr) {
        return "./";
    }
    std::string folder = buffer;
    if (folder.empty() || folder.back() != '/') {
        folder += '/';
    }
    return folder;
}

void Error(const std::string& title, const std::string& text)
{
    std::fprintf(stderr, "[%s] %s\n", title.c_str(), text.c_str());
}

// The colour is not used.
void Message(const std::string&, const std::string& title, const std::string& text)
{
    std::fprintf(stderr, "[%s] %s\n", title.c_str(), text.c_str());
}

} // namespace StateEnv
