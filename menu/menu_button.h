#pragma once

#include <memory>

namespace tinyxml2 {
class XMLElement;
}

class HandButtonSimple;
class Widget;

namespace Menu {

// The button of a menu file's button element: its "name", the pictures of
// its "state" child ("normal", "active", "pressed"; a missing one is logged
// by the resource manager and stays null) and its "position" child, which
// gives the corner counted from the top: the centre is (x + w / 2,
// 600 - y + h / 2) with w and h the normal picture's size halved as
// integers (0 without the picture). The button has no selected picture.
std::unique_ptr<HandButtonSimple> ReadMenuButton(const tinyxml2::XMLElement& element, Widget* owner);

} // namespace Menu
