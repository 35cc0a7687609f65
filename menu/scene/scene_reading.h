#pragma once

#include "engine/core/value_types.h"

#include <string>

namespace tinyxml2 {
class XMLElement;
}

class RectangleTexture;

// What the readers and drawers of the scene records share: their pictures,
// numbers and points, and the share of a padded texture that a picture fills.
namespace Menu {

// The resource manager's picture of an id (a miss is logged there: null),
// drawn with linear filtering and, when asked, clamped addressing.
RectangleTexture* LinearSceneTexture(const std::string& id, bool clamped);
// The same for the id in an attribute; null, with nothing looked up, for an
// element without the attribute.
RectangleTexture* LinearSceneTextureOf(const tinyxml2::XMLElement& element, const char* attribute, bool clamped);
// The picture of the id in an attribute as the resource file sets it up;
// null, with nothing looked up, without the attribute.
RectangleTexture* SceneTextureOf(const tinyxml2::XMLElement& element, const char* attribute);
// A number attribute; 0 when it is missing or no number.
float SceneFloat(const tinyxml2::XMLElement& element, const char* name);
// A child's "x" and "y"; (0, 0) without the child.
Point SceneChildPoint(const tinyxml2::XMLElement& element, const char* name);
// Picture width over texture width and picture height over texture height;
// 0 for a texture of no size.
float PictureUShare(const RectangleTexture& texture);
float PictureVShare(const RectangleTexture& texture);
// Binds the picture and draws it with its bottom-left corner at (x, y);
// nothing for a missing picture.
void DrawPictureAt(const RectangleTexture* texture, int x, int y);
// Left and bottom edges inside, right and top edges outside.
bool InsideHitRect(const Rect& rect, const Point& p);

} // namespace Menu
