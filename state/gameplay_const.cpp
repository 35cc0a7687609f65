// The gameplay constants of "GameplayConst.xml" and the difficulty constants.
#include "state/game_info.h"

#include "engine/core/xml_read.h"
#include "engine/system/log.h"
#include "engine/system/paths.h"

#include <tinyxml2.h>

#include <string>
#include <type_traits>

namespace {

using tinyxml2::XMLElement;

// The file name doubles as the tag of every missing-field log line, so each report names the file
// it concerns.
const char* const kConstFile = "GameplayConst.xml";

// The shipped file has every element and attribute read here. A file that
// lacks one is reported, and the field it would set keeps its value.
void ReportMissing(const std::string& what)
{
    LogError(kConstFile, "missing " + what);
}

// A missing element is reported once here, and the null is passed on so the ReadRequired overloads
// below skip it without a second report.
const XMLElement* RequiredElement(const XMLElement* root, const std::string& name)
{
    const XMLElement* e = root->FirstChildElement(name.c_str());
    if (e == nullptr) {
        ReportMissing("element " + name);
    }
    return e;
}

// The reader is chosen at compile time from the target's type: int, float, or else the string
// reader. A null element is skipped silently because RequiredElement has already reported it.
template <typename T>
void ReadRequired(const XMLElement* e, const char* attribute, T& target)
{
    if (e == nullptr) {
        return;
    }
    bool found = false;
    if constexpr (std::is_same_v<T, int>) {
        found = ReadXmlInt(e, attribute, target);
    } else if constexpr (std::is_same_v<T, float>) {
        found = ReadXmlFloat(e, attribute, target);
    } else {
        found = ReadXmlString(e, attribute, target);
    }
    if (!found) {
        ReportMissing(std::string("attribute ") + attribute + " of " + e->Name());
    }
}

// A missing element gives one report and leaves target as it was.
template <typename T>
void ReadRequired(const XMLElement* root, const char* element, const char* attribute, T& target)
{
    ReadRequired(RequiredElement(root, element), attribute, target);
}

// Four floats of one element, "<prefix>1" to "<prefix>4".
void ReadFour(const XMLElement* root, const std::string& element, const char* prefix, float* targets)
{
    // With prefix "add" the attributes add1 to add4 go into targets[0] to targets[3], so targets
    // must have room for four floats.
    const XMLElement* e = RequiredElement(root, element);
    for (int i = 0; i < 4; ++i) {
        ReadRequired(e, (prefix + std::to_string(i + 1)).c_str(), targets[i]);
    }
}

// A position that the file may leave out.
Point OptionalPoint(const XMLElement* root, const char* element, Point absent)
{
    // Unlike RequiredElement, an absent element is not reported; the caller's default is returned
    // instead.
    const XMLElement* e = root->FirstChildElement(element);
    if (e == nullptr) {
        return absent;
    }
    Point p;
    p.ReadXml(e);
    return p;
}

} // namespace

void GameInfo::LoadGameplayConst()
{
    // A failed load returns before any field is touched, so every constant keeps its earlier
    // value, chainMessages included, since it is cleared only after this point.
    std::string error;
    if (!LoadXmlFile(constDocument, NativePath(kConstFile), error)) {
        LogError("Can't load GameplayConst.xml", error);
        return;
    }
    const XMLElement* root = constDocument.RootElement();

    ReadRequired(root, "TimeBonus", "value", timeBonus);

    // Clearing first makes a reload replace the chain messages rather than add to them.
    chainMessages.clear();
    if (const XMLElement* chains = RequiredElement(root, "Chains")) {
        for (const XMLElement* m = chains->FirstChildElement("ChainMessage"); m != nullptr;
             m = m->NextSiblingElement("ChainMessage")) {
            int n = 0;
            std::string text;
            // Without n there is no key, so the message is skipped. A missing text is reported but
            // still stored, with text as ReadRequired left it, starting from empty.
            if (!ReadXmlInt(m, "n", n)) {
                ReportMissing("attribute n of ChainMessage");
                continue;
            }
            ReadRequired(m, "text", text);
            // The first message of a chain length stays.
            chainMessages.emplace(n, text);
        }
    }

    // addBonusFactor is read as five rows of four. Row 0 comes from AddBonusFactor and row r (1 to
    // 4) from HintAddBonusFactor<r>. For example, HintAddBonusFactor2 fills addBonusFactor[8] to
    // [11], so the array must hold at least 20 floats.
    ReadFour(root, "AddBonusFactor", "add", &addBonusFactor[0]);
    for (int row = 1; row <= 4; ++row) {
        ReadFour(root, "HintAddBonusFactor" + std::to_string(row), "add", &addBonusFactor[4 * row]);
    }

    ReadFour(root, "LongChainsFactors", "k", longChainsFactors);
    ReadRequired(root, "FinalScrollSpeed", "value", finalScrollSpeed);
    ReadRequired(root, "CreditsScrollSpeed", "value", creditsScrollSpeed);
    ReadRequired(root, "LifeBonusScores", "scores", lifeBonusScores);
    ReadRequired(root, "WiseTips", "totalNumber", wiseTipsTotalNumber);
    ReadRequired(root, "MaxTrashOnField", "count", maxTrashOnField);
    ReadRequired(root, "AddMaxTrashOnCycle", "count", addMaxTrashOnCycle);
    ReadRequired(root, "AbsoluteMaxTrashOnField", "count", absoluteMaxTrashOnField);
    ReadRequired(root, "TimeShowHint", "time", timeShowHint);
    ReadRequired(root, "TimeButtonBlock", "time", timeButtonBlock);

    posWelcomeInMainMenu = OptionalPoint(root, "PosWelcomeInMainMenu", Point(45, 70));
    posShowHint = OptionalPoint(root, "PosShowHint", Point(50, 7));
}

void GameInfo::LoadDifficulty()
{
    // These are fixed values, not read from a file. Because retryFactors is emptied,
    // GetRetryFactor returns 1 until something fills it.
    const float bandSteps[5] = { 0.35f, 0.2f, 0.0f, -0.2f, -0.35f };
    for (int band = 0; band < 5; ++band) {
        difficultyFactors[band] = bandSteps[band];
    }
    difficultyConstants.difficultyScale = 0.875f;
    difficultyConstants.highestLevel = 7.0f;
    difficultyConstants.lowestLevel = -7.0f;
    difficultyConstants.retryFactors.clear();
}

// Returns the factor of the smallest key strictly above value. When no key is above, it returns
// the largest factor, but not less than 1. With pairs (2, 1.5) and (5, 1.2): value 3 gives 1.2,
// value 1 gives 1.5, value 5 gives 1.5. Among equal keys the one met later wins. A factor below 1
// found above value is returned unchanged; only the fallback is floored at 1.
float GameInfo::GetRetryFactor(int value) const
{
    float largest = 1.0f;
    const std::pair<int, float>* nearestAbove = nullptr;
    for (const auto& pair : difficultyConstants.retryFactors) {
        if (pair.second > largest) {
            largest = pair.second;
        }
        if (pair.first > value && (nearestAbove == nullptr || pair.first <= nearestAbove->first)) {
            nearestAbove = &pair;
        }
    }
    return nearestAbove != nullptr ? nearestAbove->second : largest;
}
