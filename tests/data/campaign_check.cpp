// Reads the campaign as a player meets it and asks of each level what its
// win needs, from the files alone: the check does not start the game.
#include "tests/data/campaign_check.h"

#include "hidden/ispy_picture.h"
#include "match3/level_data.h"

#include <tinyxml2.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>

namespace sampledata {
// Named, for the test program builds its files together.
namespace campaigncheck {

namespace fs = std::filesystem;

// The data names files with either separator.
std::string Native(std::string path)
{
    // Turns every backslash into a forward slash, so "Levels\H.xml" opens as "Levels/H.xml". The
    // string is taken by value, so the caller's text keeps the data's own spelling, which is why
    // fault lines read like "its file Levels\Gone.xml is missing".
    std::replace(path.begin(), path.end(), '\\', '/');
    return path;
}

bool IsFile(const std::string& path)
{
    // The error_code overload keeps is_regular_file from throwing, so any file-system error simply
    // reads as "not a file". An empty path is rejected before the file system is asked, so an
    // absent attribute counts as a missing file.
    std::error_code ignored;
    return !path.empty() && fs::is_regular_file(Native(path), ignored);
}

std::string Attribute(const tinyxml2::XMLElement& element, const char* name)
{
    // tinyxml2 gives null for an absent attribute. Mapping that to "" lets callers test for
    // emptiness, but an attribute written as "" then looks the same as one that is absent.
    const char* value = element.Attribute(name);
    return value != nullptr ? value : "";
}

// Children of a parent element by name, in order.
template <class Visit>
void ForEach(const tinyxml2::XMLElement* parent, const char* name, Visit visit)
{
    // A null parent visits nothing, so callers can pass FirstChildElement results straight in, as
    // ReadScene does with "Resources" and "objects".
    if (parent == nullptr) {
        return;
    }
    // The same name goes to both FirstChildElement and NextSiblingElement, so siblings with other
    // names are skipped. The "level" and "artefact" children of one "Levels" element are therefore
    // read as two separate ordered lists.
    for (const tinyxml2::XMLElement* e = parent->FirstChildElement(name); e != nullptr;
         e = e->NextSiblingElement(name)) {
        visit(*e);
    }
}

// elements counts the "element" children of the artefact's entry. folder is the prefix that
// "1.png", "2.png", ... are appended to when naming its piece pictures.
struct Artefact {
    int elements = 0;
    std::string folder;
};

// One "Levels" entry of a level list.
struct LevelGroup {
    std::string type;
    std::string file;
    std::string actions;
    std::vector<std::string> levels;
    std::vector<std::string> artefacts;

    // Names the group in fault lines: its first level id, or, when it lists no level, its type and
    // file, e.g. "ISpy (Levels\H.xml)".
    std::string Name() const { return levels.empty() ? type + " (" + file + ")" : levels.front(); }
};

class CampaignCheck {
public:
    // Artefacts and rounds are read first because every later check looks them up in m_artefacts
    // and m_levels. A file that fails to load adds a fault and leaves its data empty; the later
    // checks still run and report what they cannot find.
    std::vector<std::string> Run()
    {
        ReadArtefacts();
        ReadRounds();
        // The bonus list has the same shape and goes through the same checks. Only the name of the
        // root's children differs: "Stage" here, "Box" below.
        for (const std::vector<LevelGroup>& stage : ReadStages("LevelList.xml", "Stage")) {
            CheckStage(stage);
        }
        for (const std::vector<LevelGroup>& box : ReadStages("BonusLevelList.xml", "Box")) {
            CheckStage(box);
        }
        CheckAltar();
        // Faults come back in the order they were met. An empty vector means no check found
        // anything.
        return m_faults;
    }

private:
    // Every fault is one line of the form "level: why", e.g. "R1: it awards no artefact".
    void Fault(const std::string& level, const std::string& why) { m_faults.push_back(level + ": " + why); }

    // Existence is checked first so that a missing file and an unparsable one give different
    // messages. A document without a root element also counts as unreadable, so after a true
    // result callers use RootElement() without a null check.
    bool Load(tinyxml2::XMLDocument& doc, const std::string& file, const std::string& level)
    {
        if (!IsFile(file)) {
            Fault(level, "its file " + file + " is missing");
            return false;
        }
        // Native is applied only to open the file; the message keeps the path as the data wrote
        // it.
        if (doc.LoadFile(Native(file).c_str()) != tinyxml2::XML_SUCCESS || doc.RootElement() == nullptr) {
            Fault(level, "its file " + file + " cannot be read");
            return false;
        }
        return true;
    }

    void ReadArtefacts()
    {
        tinyxml2::XMLDocument doc;
        // If this fails, m_artefacts stays empty, and every later lookup reports its artefact as
        // not in Artefact.xml.
        if (!Load(doc, "Artefact.xml", "the artefacts")) {
            return;
        }
        ForEach(doc.RootElement(), "Artefact", [this](const tinyxml2::XMLElement& a) {
            Artefact artefact;
            // Example: the path "Art\" becomes "Art/", so the pieces of a two-element artefact are
            // "Art/1.png" and "Art/2.png".
            artefact.folder = Native(Attribute(a, "path"));
            ForEach(&a, "element", [&artefact](const tinyxml2::XMLElement&) { ++artefact.elements; });
            std::string id = Attribute(a, "idArtefact");
            // An entry without idArtefact is keyed by its folder's name. "Cry\" becomes "Cry/";
            // the parent_path of that is "Cry", and its filename is "Cry".
            if (id.empty()) {
                // Named after its folder.
                const fs::path folder = fs::path(artefact.folder).parent_path();
                id = folder.filename().string();
            }
            // emplace keeps the first entry when two artefacts share an id; the later one is
            // dropped without a fault.
            m_artefacts.emplace(id, artefact);
        });
    }

    // The match-3 rounds are read as the game reads them, with the game's
    // own rules of what a round can mean (Match3LevelEntry::faults).
    void ReadRounds() { Load(m_levels, "level.xml", "the match-3 rounds"); }

    // Returns one vector of groups per stage (or box) element, in file order. A list file that
    // fails to load yields no stages, so the only thing reported for it is the load fault.
    std::vector<std::vector<LevelGroup>> ReadStages(const std::string& file, const char* stageName)
    {
        std::vector<std::vector<LevelGroup>> stages;
        tinyxml2::XMLDocument doc;
        if (!Load(doc, file, "the campaign")) {
            return stages;
        }
        ForEach(doc.RootElement(), stageName, [&stages](const tinyxml2::XMLElement& s) {
            // The stage is added even when it holds no "Levels" element, which gives CheckStage an
            // empty stage with nothing to check.
            std::vector<LevelGroup>& stage = stages.emplace_back();
            ForEach(&s, "Levels", [&stage](const tinyxml2::XMLElement& l) {
                LevelGroup group;
                group.type = Attribute(l, "type");
                group.file = Attribute(l, "file");
                group.actions = Attribute(l, "actions");
                // A level without an id contributes "", which the later lookups report as unknown.
                ForEach(&l, "level", [&group](const tinyxml2::XMLElement& e) { group.levels.push_back(Attribute(e, "id")); });
                ForEach(&l, "artefact",
                    [&group](const tinyxml2::XMLElement& e) { group.artefacts.push_back(Attribute(e, "id")); });
                stage.push_back(group);
            });
        });
        return stages;
    }

    // The artefact, or null after a fault for the level.
    const Artefact* FindArtefact(const std::string& level, const std::string& id)
    {
        // An unknown id gives one fault and null, so callers skip any check that needs the element
        // count.
        const auto found = m_artefacts.find(id);
        if (found == m_artefacts.end()) {
            Fault(level, "its artefact " + id + " is not in Artefact.xml");
            return nullptr;
        }
        // Pieces are numbered from 1: an artefact with 2 elements needs folder+"1.png" and
        // folder+"2.png". Each missing picture is its own fault, and the artefact is still
        // returned because its element count stays usable.
        for (int n = 1; n <= found->second.elements; ++n) {
            const std::string piece = found->second.folder + std::to_string(n) + ".png";
            if (!IsFile(piece)) {
                Fault(level, "the piece picture " + piece + " of its artefact " + id + " is missing");
            }
        }
        return &found->second;
    }

    void CheckStage(const std::vector<LevelGroup>& stage)
    {
        // Only groups listed before a Bonus group feed it, so a quest is checked against the
        // artefacts of the earlier groups. In the test campaign, quest Q receives A from R1 and B5
        // from H.
        std::vector<std::string> placed; // what the stage's quest takes
        for (const LevelGroup& group : stage) {
            if (group.type == "Match3") {
                CheckRounds(group);
            } else if (group.type == "ISpy") {
                CheckHidden(group);
            } else if (group.type == "Bonus") {
                CheckQuest(group, placed);
            } else {
                Fault(group.Name(), "its type \"" + group.type + "\" is no kind of level");
            }
            if (group.type != "Bonus") {
                // A Bonus group's own artefacts, such as the crystal, are never added to placed.
                placed.insert(placed.end(), group.artefacts.begin(), group.artefacts.end());
            }
        }
    }

    // Each round awards the artefact of its place, whose every element must
    // leave the field as a piece.
    void CheckRounds(const LevelGroup& group)
    {
        // Rounds and artefacts are matched by position: round i of a group awards the group's
        // artefact i.
        for (size_t i = 0; i < group.levels.size(); ++i) {
            const std::string& name = group.levels[i];
            // Each round is read by name from the shared level.xml document. Its faults come back
            // as text and are filed under the round's name.
            const Match3LevelEntry round = ReadMatch3LevelEntry(m_levels.RootElement(), name, "level.xml");
            for (const std::string& fault : round.faults) {
                Fault(name, fault);
            }
            // A height of 0 means no layout to count pieces in; whatever caused that has already
            // come back as a fault above.
            if (round.height == 0) {
                continue; // no layout to count the pieces of
            }
            // Example: the third round of a group that lists two artefacts awards nothing.
            if (i >= group.artefacts.size()) {
                Fault(name, "it awards no artefact");
                continue;
            }
            const Artefact* artefact = FindArtefact(name, group.artefacts[i]);
            // An empty result from LevelPiecesFault means the pieces match. For an unknown
            // artefact the count is skipped, since FindArtefact has already reported it.
            const std::string pieces
                = artefact != nullptr ? LevelPiecesFault(round, group.artefacts[i], artefact->elements) : "";
            if (!pieces.empty()) {
                Fault(name, pieces);
            }
        }
    }

    // A scene file: its pictures' ids and the items to find in it, by
    // artefact and element. False after a fault.
    struct Scene {
        // findable maps an artefact id to the 0-based element indices that have an enabled,
        // visible item. regionMasks holds the ids of regions that have a mask picture.
        std::map<std::string, std::set<int>> findable;
        std::set<std::string> regionMasks;
    };

    bool ReadScene(const std::string& level, const std::string& file, Scene& scene)
    {
        tinyxml2::XMLDocument doc;
        if (!Load(doc, file, level)) {
            return false;
        }
        // Maps texture id to path; if an id is declared twice, the last path wins.
        std::map<std::string, std::string> textures;
        ForEach(doc.RootElement()->FirstChildElement("Resources"), "texture2D",
            [&textures](const tinyxml2::XMLElement& t) { textures[Attribute(t, "id")] = Attribute(t, "path"); });
        const tinyxml2::XMLElement* objects = doc.RootElement()->FirstChildElement("objects");
        const std::string prefix = objects != nullptr ? Attribute(*objects, "artPrefix") : "";
        ForEach(objects, "picture", [&](const tinyxml2::XMLElement& p) {
            const std::string id = Attribute(p, "objectId");
            const tinyxml2::XMLElement* attributes = p.FirstChildElement("attributes");
            std::string artefact = attributes != nullptr ? Attribute(*attributes, "idArtefact") : "";
            std::string element = attributes != nullptr ? Attribute(*attributes, "nElement") : "";
            const std::string region = attributes != nullptr ? Attribute(*attributes, "regionId") : "";
            // Only a picture with neither a region nor an artefact gets them derived from its
            // objectId and the scene's artPrefix. The test campaign relies on "a1e2", under prefix
            // "B", counting as element 1 of B5.
            if (region.empty() && artefact.empty()) {
                DeriveArtefactElement(id, prefix, artefact, element);
            }
            // A picture that names a region is never an item, even if it also names an artefact.
            const bool item = region.empty() && !artefact.empty();
            if (!item && region.empty()) {
                return; // the scenery: not needed for a win
            }
            const auto texture = textures.find(Attribute(p, "textureId"));
            // Both an undeclared texture id and a declared path that is not a file are faults, and
            // the message says which: "(p is not declared)" or "(lost.png is missing)". The
            // picture is then dropped, so an unpictured item also leads to a "has no item to find"
            // line later.
            if (texture == textures.end() || !IsFile(texture->second)) {
                Fault(level,
                    (item ? "the item " : "the region picture ") + id + " has no picture ("
                        + (texture == textures.end() ? Attribute(p, "textureId") + " is not declared"
                                                     : texture->second + " is missing")
                        + ")");
                return;
            }
            if (!region.empty()) {
                // Only region pictures of type "mask" count. Other region pictures have their file
                // checked but do not satisfy CheckRegions.
                if (attributes != nullptr && Attribute(*attributes, "type") == "mask") {
                    scene.regionMasks.insert(region);
                }
                return;
            }
            const auto known = m_artefacts.find(artefact);
            if (known == m_artefacts.end()) {
                Fault(level, "the item " + id + " is a piece of " + artefact + ", which is not in Artefact.xml");
                return;
            }
            // An empty element becomes -1 and always fails the range check. atoi reads a
            // non-numeric value as 0. Elements are 0-based here, unlike the 1-based piece
            // pictures, so element 2 of a two-element artefact is out of range.
            const int index = element.empty() ? -1 : std::atoi(element.c_str());
            if (index < 0 || index >= known->second.elements) {
                Fault(level, "the item " + id + " is element " + element + " of " + artefact + ", which has "
                        + std::to_string(known->second.elements));
                return;
            }
            // Both flags default to true when absent. A disabled or hidden item has still been
            // checked above, but it cannot be clicked, so it does not count as findable.
            if (p.BoolAttribute("enabled", true) && p.BoolAttribute("visible", true)) {
                scene.findable[artefact].insert(index);
            }
        });
        // True only means the file loaded; faults about its pictures do not make the result false.
        return true;
    }

    // Every element of each artefact has an item the player can click.
    void CheckFindable(const std::string& level, const Scene& scene, const std::vector<std::string>& artefacts)
    {
        // Each lookup goes through FindArtefact, which also re-reports missing piece pictures, so
        // an artefact used in several levels reports them once per use.
        for (const std::string& id : artefacts) {
            const Artefact* artefact = FindArtefact(level, id);
            if (artefact == nullptr) {
                continue;
            }
            const auto found = scene.findable.find(id);
            for (int element = 0; element < artefact->elements; ++element) {
                // Each absent element is its own fault; an artefact with no items at all reports
                // every one of its elements.
                if (found == scene.findable.end() || found->second.count(element) == 0) {
                    Fault(level, "element " + std::to_string(element) + " of " + id + " has no item to find");
                }
            }
        }
    }

    void CheckHidden(const LevelGroup& group)
    {
        Scene scene;
        // A scene that fails to load gives only the load fault, not one fault per element.
        if (ReadScene(group.Name(), group.file, scene)) {
            CheckFindable(group.Name(), scene, group.artefacts);
        }
    }

    // Each artefact a scene takes has a region with a mask in it.
    void CheckRegions(const std::string& level, const Scene& scene, const std::string& actionsFile,
        const std::vector<std::string>& wanted)
    {
        tinyxml2::XMLDocument doc;
        if (!Load(doc, actionsFile, level)) {
            return;
        }
        std::map<std::string, std::string> regionOf;
        // A later region for the same artefact replaces an earlier one. A region without
        // idArtefact is filed under "".
        ForEach(doc.RootElement(), "region", [&regionOf](const tinyxml2::XMLElement& r) {
            regionOf[Attribute(r, "idArtefact")] = Attribute(r, "idRegion");
        });
        for (const std::string& id : wanted) {
            const auto region = regionOf.find(id);
            if (region == regionOf.end()) {
                Fault(level, "no region takes the artefact " + id);
            } else if (scene.regionMasks.count(region->second) == 0) {
                Fault(level, "the region " + region->second + " of the artefact " + id + " has no mask in the scene");
            }
        }
    }

    void CheckQuest(const LevelGroup& group, const std::vector<std::string>& stageArtefacts)
    {
        Scene scene;
        if (!ReadScene(group.Name(), group.file, scene)) {
            return;
        }
        for (const std::string& id : stageArtefacts) {
            // Called only for its faults: an unknown artefact or a missing piece picture. The
            // pointer it returns is not needed here.
            FindArtefact(group.Name(), id);
        }
        // Regions are checked against the stage's earlier artefacts, not against the quest group's
        // own list.
        CheckRegions(group.Name(), scene, group.actions, stageArtefacts);
        // The crystal breaks in the scene and its pieces are found there.
        CheckFindable(group.Name(), scene, group.artefacts);
    }

    void CheckAltar()
    {
        // Used as the level name in the altar's fault lines.
        const std::string level = "PrepareAltar";
        tinyxml2::XMLDocument doc;
        if (!Load(doc, "Levels/AltarElementsWanted.xml", level)) {
            return;
        }
        std::vector<std::string> wanted;
        // The wanted list follows file order and may repeat an id; each repeat is checked again.
        ForEach(doc.RootElement(), "element", [&wanted](const tinyxml2::XMLElement& e) {
            wanted.push_back(Attribute(e, "artefactId"));
        });
        for (const std::string& id : wanted) {
            FindArtefact(level, id);
        }
        Scene scene;
        // This is the same mask-region check a bonus quest gets, but with fixed file names instead
        // of a level list entry.
        if (ReadScene(level, "Levels/PrepareAltar.xml", scene)) {
            CheckRegions(level, scene, "Levels/PrepareAltarActions.xml", wanted);
        }
    }

    // Filled by ReadArtefacts and read by every check after it.
    std::map<std::string, Artefact> m_artefacts;
    // Stays loaded for the whole run, so each round can be read from it by name.
    tinyxml2::XMLDocument m_levels;
    std::vector<std::string> m_faults;
};

} // namespace campaigncheck

std::vector<std::string> FindUnwinnableLevels()
{
    // Each call builds a new check, so calls made after the working folder changes share no state.
    return campaigncheck::CampaignCheck().Run();
}

} // namespace sampledata
