#include "screens/shop/shop_services.h"

#include "engine/core/xml_read.h"
#include "engine/render/texture.h"
#include "gui/layer_services.h"
#include "engine/system/log.h"
#include "gui/text_table.h"
#include "platform/desktop_open.h"

#include <tinyxml2.h>

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace Shop {

namespace {

// Constant-initialised, so it needs no place among the ordered process-wide
// objects; the opener lives in s_testOpener only while a test installs one.
Opener* s_testOpener = nullptr;

bool Open(const std::string& target)
{
    if (s_testOpener != nullptr) {
        return (*s_testOpener)(target);
    }
    return Platform::OpenWithDesktop(target);
}

bool StartsWith(const std::string& text, const char* prefix)
{
    // A text shorter than the prefix compares unequal, so "http" alone does not pass.
    return text.compare(0, std::char_traits<char>::length(prefix), prefix) == 0;
}

} // namespace

void SetOpener(Opener opener)
{
    // The previous opener is freed first; an empty opener sends Open back to the desktop.
    delete s_testOpener;
    s_testOpener = opener ? new Opener(std::move(opener)) : nullptr;
}

bool OpenWebLink(const std::string& link)
{
    if (!StartsWith(link, "http://") && !StartsWith(link, "https://")) {
        LogError("Shop", "Only web links are opened, not \"" + link + "\"");
        return false;
    }
    if (!Open(link)) {
        LogError("Shop", "The link \"" + link + "\" could not be opened: no desktop opener started");
        return false;
    }
    return true;
}

bool OpenFolderBelowCurrent(const std::string& name)
{
    std::error_code error;
    const std::filesystem::path current = std::filesystem::current_path(error);
    const std::filesystem::path folder = current / name;
    if (error) {
        LogError("Shop", "The current folder cannot be read: " + error.message());
        return false;
    }
    // The entry itself, not what a link points at: the opener would start a
    // program or a file as readily as it shows a folder.
    std::filesystem::file_status status = std::filesystem::symlink_status(folder, error);
    // A missing folder is created, with any missing parents, and its status is read again so the
    // checks below see the new folder.
    if (status.type() == std::filesystem::file_type::not_found) {
        std::filesystem::create_directories(folder, error);
        if (error) {
            LogError("Shop", "The folder " + folder.string() + " cannot be created: " + error.message());
            return false;
        }
        status = std::filesystem::symlink_status(folder, error);
    }
    if (std::filesystem::is_symlink(status)) {
        LogError("Shop", folder.string() + " is a link, not a folder of the game's own; it is not opened");
        return false;
    }
    if (!std::filesystem::is_directory(status)) {
        LogError("Shop", folder.string() + " is not a folder; it is not opened");
        return false;
    }
    // Nor a folder that a link on the way leads out of the game's.
    std::error_code baseError;
    const std::filesystem::path base = std::filesystem::canonical(current, baseError);
    const std::filesystem::path real = std::filesystem::canonical(folder, error);
    // The folder is inside when its canonical path begins with every component of the canonical
    // current folder: /games/x/Soundtrack lies inside /games/x, /other/Soundtrack does not.
    const bool outside = std::mismatch(base.begin(), base.end(), real.begin(), real.end()).first != base.end();
    // A failure to resolve either path refuses the folder as well.
    if (baseError || error || outside) {
        LogError("Shop", folder.string() + " lies outside the game's folder; it is not opened");
        return false;
    }
    if (!Open(folder.string())) {
        LogError("Shop", "The folder " + folder.string() + " could not be opened: no desktop opener started");
        return false;
    }
    return true;
}

// The returned element belongs to document, so the caller keeps the document alive while reading
// the offers; null when the file does not load, its root is not "options", or it has no "option".
const tinyxml2::XMLElement* FirstOption(tinyxml2::XMLDocument& document, const std::string& file)
{
    std::string error;
    if (!LoadXmlFile(document, file, error)) {
        LogError("Shop", "No offers: " + error);
        return nullptr;
    }
    const tinyxml2::XMLElement* root = document.RootElement();
    if (std::string(root->Name()) != "options") {
        LogError("Shop", "No offers: the root of " + file + " is not \"options\"");
        return nullptr;
    }
    return root->FirstChildElement("option");
}

void ReadOption(Option& option, const tinyxml2::XMLElement* element, const std::string& pictureStem, int n,
    const std::string& buttonName, Widget* owner, bool normalAsSelected)
{
    std::string titleId;
    if (ReadXmlString(element, "title", titleId)) {
        // A missing text is logged and leaves the title as it was; a missing "title" attribute
        // leaves it too, without a log.
        if (const RichText* title = TextTable::GetFormattedText(titleId)) {
            option.title = std::make_unique<RichText>(title);
        } else {
            LogError("Shop", "No formatted text \"" + titleId + "\" for the title of offer " + std::to_string(n));
        }
    }
    const tinyxml2::XMLElement* position = element->FirstChildElement("position");
    ReadXmlInt(position, "x", option.position.x);
    ReadXmlInt(position, "y", option.position.y);

    // Textures are looked up by stem, number and state: stem "#Offer" with n 2 gives
    // "#Offer2Normal", "#Offer2Active" and "#Offer2Press".
    const std::string stem = pictureStem + std::to_string(n);
    RectangleTexture* normal = GUI::LookUpLayerTexture(stem + "Normal");
    RectangleTexture* active = GUI::LookUpLayerTexture(stem + "Active");
    RectangleTexture* pressed = GUI::LookUpLayerTexture(stem + "Press");
    // The button gets half the normal picture's width and height as its x and y; without a normal
    // picture both are 0.
    const int x = normal != nullptr ? normal->GetPictureWidth() / 2 : 0;
    const int y = normal != nullptr ? normal->GetPictureHeight() / 2 : 0;
    // With normalAsSelected the normal picture also serves as the selected one; otherwise the
    // button has no selected picture.
    option.button = std::make_unique<HandButtonSimple>(
        buttonName, owner, x, y, normal, active, pressed, normalAsSelected ? normal : nullptr);
}

} // namespace Shop
