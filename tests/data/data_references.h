#pragma once

#include <set>
#include <string>
#include <vector>

namespace sampledata {

// A name that a data file gives: a file to open, or something declared
// elsewhere in the data. `from` is the naming file ("the program" for the
// names the program knows by itself).
struct Reference {
    std::string from;
    std::string name;
};

// What the data files in the working folder name and declare, read from the
// files the program opens by their own names on: the resource files and
// sound lists it reads, the start scripts, the files those scripts load, the
// scripts those files include, and so on.
struct DataReferences {
    // The files reached, by what reads them.
    std::vector<std::string> resourceFiles; // the resource manager
    std::vector<std::string> layerFiles;
    std::vector<std::string> textFiles;
    std::vector<std::string> scripts;
    std::vector<std::string> otherFiles; // read by the program by name
    std::vector<std::string> particleFiles; // particle systems
    std::vector<std::string> effectFiles; // particle effects
    std::vector<std::string> levelFiles; // hidden-object levels
    std::vector<std::string> actionsFiles; // the region actions of bonus quests
    std::vector<std::string> movies; // movie files
    std::vector<std::string> movieScripts; // the scripts movies run in their players' states

    // Names given.
    std::vector<Reference> files;
    std::vector<Reference> textureIds; // "#id" of rectangle textures, "#" dropped
    std::vector<Reference> levelIds; // match-3 rounds, entries of level.xml
    std::vector<Reference> artefactIds; // artefacts the levels award
    std::vector<Reference> layerNames; // layers the scripts ask for
    std::vector<Reference> sampleNames; // samples the scripts play
    std::vector<Reference> trackNames; // tracks the scripts play
    std::vector<Reference> keyScripts; // Lua of the key map
    std::vector<Reference> handlers; // Lua functions the layers name
    std::vector<Reference> fontNames; // fonts the layers' controls name
    std::vector<Reference> textIds; // "#id" texts of the layers' controls, "#" dropped
    std::vector<Reference> formattedTextIds; // formatted texts of the layers' controls
    std::vector<Reference> particleSystemNames; // systems the effects name
    std::vector<Reference> effectNames; // particle effects the program and the captions start by name
    std::vector<Reference> stripAnimationIds; // the chips' strips of the kinds the levels name
    std::vector<Reference> frameSequenceIds; // frame animations looked up by name
    std::vector<Reference> movieResourceIds; // "movie: kind id" of the resources a movie's objects show

    // Names declared.
    std::set<std::string> textures;
    std::set<std::string> rectangleTextures;
    std::set<std::string> bigTextures;
    std::set<std::string> frameSequences;
    std::set<std::string> stripAnimations;
    std::set<std::string> fonts;
    std::set<std::string> samples;
    std::set<std::string> tracks;
    std::set<std::string> levels; // names in level.xml
    std::set<std::string> artefacts; // ids in the artefact catalogue's file
    std::set<std::string> layers;
    std::set<std::string> strings; // ids of the text files' plain texts
    std::set<std::string> formattedTexts; // ids of their formatted texts
    std::set<std::string> particleSystems;
    std::set<std::string> effects;
    std::set<std::string> movieResources; // "movie: kind id" of the resources movies declare

    // "file: why" for files reached that are not what their reader takes:
    // not XML, or another root element.
    std::vector<std::string> unreadable;
    // "file: name" for a second declaration of a name, which the readers
    // pass over.
    std::vector<std::string> duplicates;
};

// Reads the data files of the working folder.
DataReferences CollectReferences();

// "from: name" for every named file that does not exist and every name
// that nothing declares, then the unreadable files and the duplicates.
std::vector<std::string> FindBrokenReferences(const DataReferences& references);

} // namespace sampledata
