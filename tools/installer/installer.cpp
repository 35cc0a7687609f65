// Records a folder as the game's install folder, where the screensaver
// launcher looks for the game ("aqn.dat"). Run by the install step after the
// programs are copied there.
#include "platform/registry.h"

#include <filesystem>
#include <iostream>
#include <string>
#include <system_error>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::cerr << "Usage: aquenor-installer <install folder>\n";
        return 1;
    }
    std::error_code error;
    const std::filesystem::path folder = std::filesystem::absolute(argv[1], error).lexically_normal();
    if (error || !std::filesystem::is_directory(folder, error)) {
        std::cerr << "aquenor-installer: " << argv[1] << " is not a folder\n";
        return 1;
    }
    std::string text = folder.string();
    if (text.size() > 1 && text.back() == '/') {
        text.pop_back();
    }
    const Platform::RegistryFile registry = Platform::RegistryFile::User();
    if (!registry.WriteString(Platform::kGameRegistryKey, Platform::kInstallPathValue, text)) {
        std::cerr << "aquenor-installer: cannot write the install folder to "
                  << (registry.Path().empty() ? std::string("the user's configuration (no HOME)") : registry.Path())
                  << "\n";
        return 1;
    }
    std::cout << "Install folder " << text << " recorded in " << registry.Path() << "\n";
    return 0;
}
