/*
 * Reads a level's "ItemSettings" element into `ItemSettings`: the item type, the pulse time and
 * scale keys, the flight base time, speed and turn rate, the hide time and the tutorial effect id.
 * Missing parts are gathered into one comma-separated list and logged once, while non-finite
 * numbers and a speed that is not positive are logged separately.
 */
#include "hidden/item_settings.h"

#include "engine/core/xml_read.h"
#include "engine/system/log.h"

#include <tinyxml2.h>

#include <cmath>

namespace {

const char kSettingsTitle[] = "ItemSettings";

// The "value" of the child at the path (one or two names); missing parts are
// collected for the one log line.
float ReadSettingsValue(const tinyxml2::XMLElement* element, const char* first, const char* second,
    std::string& missing)
{
    const tinyxml2::XMLElement* child = element != nullptr ? element->FirstChildElement(first) : nullptr;
    // With a second name, the value comes from the grandchild; if the first child is absent, the
    // lookup stays null.
    if (second != nullptr && child != nullptr) {
        child = child->FirstChildElement(second);
    }
    const std::string name = std::string(first) + (second != nullptr ? std::string("/") + second : "");
    float value = 0.0f;
    if (!ReadXmlFloat(child, "value", value)) {
        missing += (missing.empty() ? "" : ", ") + name;
    } else if (!std::isfinite(value)) {
        LogError(kSettingsTitle, name + " is not a finite number; read as 0");
        value = 0.0f;
    }
    return value;
}

} // namespace

ItemSettings ItemSettings::Read(const tinyxml2::XMLElement* element, const std::string& layerName)
{
    ItemSettings settings;
    settings.layerName = layerName;
    std::string missing;
    std::string type;
    // A missing "type" joins the missing list and keeps the default, Artefact, like an unknown
    // one.
    if (!ReadXmlString(element, "type", type)) {
        missing += "type";
    } else if (type == "crystal") {
        settings.type = Crystal;
    } else if (type != "artefact") {
        LogError(kSettingsTitle, "the type \"" + type + "\" is neither \"artefact\" nor \"crystal\"; read as \"artefact\"");
    }
    settings.pulseTime = ReadSettingsValue(element, "pulse", "time", missing);
    const tinyxml2::XMLElement* pulse = element != nullptr ? element->FirstChildElement("pulse") : nullptr;
    for (const tinyxml2::XMLElement* key = pulse != nullptr ? pulse->FirstChildElement("addKey") : nullptr;
         key != nullptr; key = key->NextSiblingElement("addKey")) {
        float value = 0.0f;
        // A bad key is still added as 0, so the key count and the spacing of the others do not
        // change. For example, keys 1, "x", 1.2 become 1, 0, 1.2.
        if (!ReadXmlFloat(key, "value", value) || !std::isfinite(value)) {
            missing += (missing.empty() ? "" : ", ") + std::string("a value of pulse/addKey");
            value = 0.0f;
        }
        settings.pulseKeys.addKey(value);
    }
    // No keys at all is reported as missing; the gradient is still computed on the empty path.
    if (settings.pulseKeys.getKeyCount() == 0) {
        missing += (missing.empty() ? "" : ", ") + std::string("pulse/addKey");
    }
    settings.pulseKeys.CalculateGradient(false);
    settings.baseTime = ReadSettingsValue(element, "fly", "baseTime", missing);
    // Comparing the list's length before and after tells whether speed itself was found, so a
    // missing speed is reported once, in the missing list, not again as "0 or less".
    const size_t missingBefore = missing.size();
    settings.speed = ReadSettingsValue(element, "fly", "speed", missing);
    const bool hasSpeed = missing.size() == missingBefore;
    settings.turnsPerSecond = ReadSettingsValue(element, "fly", "rps", missing);
    settings.hideTime = ReadSettingsValue(element, "hideTime", nullptr, missing);
    const tinyxml2::XMLElement* train = element != nullptr ? element->FirstChildElement("train") : nullptr;
    if (!ReadXmlString(train, "effectId", settings.trainEffectId)) {
        missing += (missing.empty() ? "" : ", ") + std::string("train");
    }
    if (!missing.empty()) {
        LogError(kSettingsTitle, "missing " + missing + " of layer " + layerName + ": read as 0");
    }
    // `!(speed > 0)` also covers a speed that was non-finite and read as 0.
    if (hasSpeed && !(settings.speed > 0.0f)) {
        LogError(kSettingsTitle, "a flight speed of 0 or less: the flights of layer " + layerName
                + " last their base time");
    }
    return settings;
}
