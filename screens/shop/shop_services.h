#pragma once

// What the shop's panels share: opening web links and folders through the
// desktop (or an opener a test installs), the options that each panel reads
// from its own file, and the mouse and drawing of their buttons, which
// work in coordinates relative to each option.

#include "engine/core/value_types.h"
#include "engine/render/rich_text.h"
#include "gui/controls/hand_button.h"

#include <functional>
#include <memory>
#include <string>

class Widget;

namespace tinyxml2 {
class XMLDocument;
class XMLElement;
}

namespace Shop {

// Shows a link or a folder outside the game; false when it could not.
using Opener = std::function<bool(const std::string&)>;
// An empty opener puts the desktop's back.
void SetOpener(Opener opener);

// Links come from files a distributor may swap, and the desktop's opener
// also runs programs and opens local files: only "http://" and "https://"
// links are handed on; any other is logged and refused (false).
bool OpenWebLink(const std::string& link);
// The folder `name` below the current folder, created with its missing
// parents when it is not there, then opened by its absolute path. Only a
// folder inside the current one is opened: a file, a program or a link of
// that name is logged and refused. False when it could not be created or
// opened.
bool OpenFolderBelowCurrent(const std::string& name);

// One offer of a panel: the parts the store and the treasure share.
struct Option {
    Point position; // lower-left corner; the option's parts are relative to it
    std::unique_ptr<RichText> title; // null without one
    std::unique_ptr<HandButtonSimple> button;
};

// The first "option" below the root "options" of the file, or null with a
// log line for a file that is missing, unreadable or has another root.
const tinyxml2::XMLElement* FirstOption(tinyxml2::XMLDocument& document, const std::string& file);
// Reads the title id and "position" of an option element into `option`, and
// creates its button `buttonName` over the pictures pictureStem + n + "Normal",
// "Active" and "Press", centred on half the normal picture's size; with
// `normalAsSelected` the normal picture is also the selected one.
void ReadOption(Option& option, const tinyxml2::XMLElement* element, const std::string& pictureStem, int n,
    const std::string& buttonName, Widget* owner, bool normalAsSelected);

// The point made relative to each option, offered to the buttons in order;
// true for the first that takes it.
template <class Options> bool PressOptions(Options& options, const Point& p)
{
    for (auto& option : options) {
        if (option->button->MouseDown(p - option->position)) {
            return true;
        }
    }
    return false;
}
template <class Options> void ReleaseOptions(Options& options, const Point& p)
{
    for (auto& option : options) {
        option->button->MouseUp(p - option->position);
    }
}
template <class Options> void MoveOverOptions(Options& options, const Point& p)
{
    for (auto& option : options) {
        option->button->MouseMove(p - option->position);
    }
}

} // namespace Shop
