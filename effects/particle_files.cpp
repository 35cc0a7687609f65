// Reading effects files and particle-systems files into the particle
// manager's tables.
#include "effects/particle_manager.h"

#include "engine/core/math_utils.h"
#include "engine/core/xml_read.h"
#include "engine/render/texture.h"
#include "engine/system/log.h"
#include "engine/system/paths.h"

#include <tinyxml2.h>

#include <algorithm>
#include <cstring>

namespace {

using tinyxml2::XMLElement;

// Set as the scale of the angle and spin prototypes in the constructor below, so a rolled 90
// becomes about 1.5708.
constexpr float kDegreesToRadians = 0.017453292f;
// Pictures named without this start are looked for in the particle folder.
const char kTexturesStart[] = "textures";
// A bare name such as "spark.png" becomes "textures\Particles\spark.png"; the test for
// kTexturesStart is case-sensitive, so a name starting "Textures" is prefixed too.
const char kParticleFolder[] = "textures\\Particles\\";

// Calls visit on each child element with that name, in document order; the parent must not be
// null.
template <class Visit>
void ForEachChild(const XMLElement* parent, const char* name, Visit visit)
{
    for (const XMLElement* child = parent->FirstChildElement(name); child != nullptr;
         child = child->NextSiblingElement(name)) {
        visit(child);
    }
}

// Every "Param" child of that name, in document order.
void ReadParam(const XMLElement* element, const char* name, ParticleParameter& parameter)
{
    // Several Param elements with the same name each run ReadXml in turn: the later one's numbers
    // replace the earlier ones, while spline keys pile up, since ReadXml resets the numbers but
    // keeps the keys and the spline.
    ForEachChild(element, "Param", [&](const XMLElement* param) {
        const char* paramName = param->Attribute("name");
        if (paramName != nullptr && std::strcmp(paramName, name) == 0) {
            parameter.ReadXml(param);
        }
    });
}

// An angle of the file in degrees, when it is there.
void ReadAngle(const XMLElement* element, const char* name, float& radians)
{
    float degrees = 0.0f;
    if (ReadXmlNumber(element, name, degrees)) {
        // Degrees over a full turn times two pi; 90 gives 0.25 * 2pi, about 1.5708. Without the
        // attribute the radians keep their previous value.
        radians = degrees / 360.0f * kTwoPi;
    }
}

// A frame side below one pixel would cut the picture into no frames at all.
void ReadFrameSide(const XMLElement* element, const char* name, int& side)
{
    ReadXmlNumber(element, name, side);
    if (side < 1) {
        LogError("Particle system", std::string("\"") + name + "\" " + std::to_string(side)
                + " is below 1 pixel; 1 is used");
        side = 1;
    }
}

std::string ParticleTexturePath(const std::string& texture)
{
    // compare with a length longer than a short name gives nonzero, so such a name goes to the
    // particle folder.
    if (texture.compare(0, std::strlen(kTexturesStart), kTexturesStart) == 0) {
        return texture;
    }
    return kParticleFolder + texture;
}

} // namespace

// --- Parameters ----------------------------------------------------------------------

void ParticleParameter::ReadXml(const XMLElement* element)
{
    // Only the numbers and hasSpline are reset; keys and spline stay, which is how a second Param
    // with the same name adds to the first's keys.
    value = initial = variation = rate = d = dVariation = rate2 = d2 = d2Variation = 0.0f;
    hasSpline = false;
    ReadXmlNumber(element, "initial", initial);
    ReadXmlNumber(element, "variation", variation);
    ReadXmlNumber(element, "d", d);
    ReadXmlNumber(element, "dVariation", dVariation);
    ReadXmlNumber(element, "d2", d2);
    ReadXmlNumber(element, "d2Variation", d2Variation);
    // Rolled before the spline is read, so a parameter without keys already has its value and
    // rates.
    Roll();

    const XMLElement* splineElement = element->FirstChildElement("spline");
    if (splineElement == nullptr) {
        return;
    }
    // Keys from earlier Params sit before this index; only the keys added from here on go into the
    // spline below.
    const size_t firstNew = keys.size();
    const XMLElement* firstKey = splineElement->FirstChildElement("key");
    // The first key alone decides the mode: when it has a time, every key reads one, and a later
    // key without it keeps the time of the key before.
    const bool timed = firstKey != nullptr && firstKey->Attribute("time") != nullptr;
    int count = 0;
    ForEachChild(splineElement, "key", [&](const XMLElement*) { ++count; });
    // A key leaves out what the key before it had.
    ParticleKey previous;
    int index = 0;
    ForEachChild(splineElement, "key", [&](const XMLElement* keyElement) {
        // Copying the previous key lets missing initial and variation carry over; offset does not
        // carry over and must be set on each key.
        ParticleKey key = previous;
        key.offset = false;
        if (timed) {
            ReadXmlNumber(keyElement, "time", key.time);
        } else if (index == count - 1) {
            key.time = 1.0f;
        } else {
            // Untimed keys spread evenly from 0 to 1: five keys get 0, 0.25, 0.5, 0.75 and 1. The
            // last is set to exactly 1, and a single key lands there too, which keeps count - 1
            // from dividing by zero.
            key.time = static_cast<float>(index) / static_cast<float>(count - 1);
        }
        ReadXmlNumber(keyElement, "initial", key.initial);
        ReadXmlNumber(keyElement, "variation", key.variation);
        ReadXmlBool(keyElement, "offset", key.offset);
        // Each key value is drawn between initial - variation and initial + variation.
        key.value = RandomRange(key.initial - key.variation, key.initial + key.variation);
        keys.push_back(key);
        previous = key;
        ++index;
    });
    // With no keys read, hasSpline stays false and Step moves the value by its rates.
    if (keys.size() == firstNew) {
        return; // a spline without keys is none
    }
    hasSpline = true;
    for (size_t i = firstNew; i < keys.size(); ++i) {
        spline.addKey(keys[i].value, keys[i].time);
    }
    // Runs once the new keys are in the spline, since it writes new values into both the keys and
    // the spline.
    RollKeyValues();
}

ParticleParameters::ParticleParameters()
{
    angle.scale = kDegreesToRadians;
    spin.scale = kDegreesToRadians;
}

// --- Emitters ------------------------------------------------------------------------

void ParticleEmitter::ReadXml(const XMLElement* element, ParticleManager& manager)
{
    // A parameter with no matching Param keeps its prototype as constructed, value and rates zero.
    ParticleParameters& p = prototypes;
    ReadParam(element, "x", p.x);
    ReadParam(element, "y", p.y);
    ReadParam(element, "size", p.size);
    ReadParam(element, "angle", p.angle);
    ReadParam(element, "red", p.red);
    ReadParam(element, "green", p.green);
    ReadParam(element, "blue", p.blue);
    ReadParam(element, "alpha", p.alpha);
    ReadParam(element, "spin", p.spin);
    ReadParam(element, "v", p.v);

    std::string texturePath;
    ReadXmlString(element, "texture", texturePath);
    // Reset per element so a system without the attribute draws additively.
    additive = true;
    ReadXmlBool(element, "additive", additive);
    ReadXmlNumber(element, "lifeInitial", lifeInitial);
    ReadXmlNumber(element, "lifeVariation", lifeVariation);
    ReadXmlNumber(element, "startTime", startTime);
    ReadXmlBool(element, "linkedParticles", linkedParticles);
    ReadXmlBool(element, "orientParticles", orientParticles);
    ReadXmlBool(element, "isVelocity", isVelocity);
    ReadXmlBool(element, "isEqual", isEqual);

    // A missing or unknown emitterType, such as "circle", leaves a point emitter and reads no
    // sizes.
    emitterType = EmitterPoint;
    std::string type;
    ReadXmlString(element, "emitterType", type);
    ReadAngle(element, "emitterAngle", emitterAngle);
    ReadAngle(element, "emitterRange", emitterRange);
    ReadAngle(element, "emitterOrientation", emitterOrientation);
    if (type == "ellipse") {
        emitterType = EmitterEllipse;
        ReadXmlNumber(element, "ellipseRHor", sizeA);
        ReadXmlNumber(element, "ellipseRVert", sizeB);
        ReadXmlNumber(element, "ellipseThickness", sizeC);
    } else if (type == "line") {
        emitterType = EmitterLine;
        ReadXmlNumber(element, "lineLength", sizeA);
    } else if (type == "rect") {
        emitterType = EmitterRect;
        ReadXmlNumber(element, "rectWidth", sizeA);
        ReadXmlNumber(element, "rectHeight", sizeB);
    }

    // The cache owns the texture and hands the same pointer to every emitter naming the path;
    // clearing the manager frees it.
    texture = manager.GetTextureCache().Get(ParticleTexturePath(texturePath));

    ReadParam(element, "fps", p.fps);
    ReadXmlBool(element, "isAnimation", isAnimation);
    ReadFrameSide(element, "frameWidth", frameWidth);
    ReadFrameSide(element, "frameHeight", frameHeight);
    ReadParam(element, "ySize", p.ySize);
    ReadXmlBool(element, "isScaledNonproportional", isScaledNonproportional);

    // Without the attribute an emitter gets the full 300; a file value is kept within 0 and
    // kMaxParticlesPerEmitter, so 500 becomes 300 and -5 becomes 0.
    int count = kMaxParticlesPerEmitter;
    ReadXmlNumber(element, "numOfParticles", count);
    count = Clamp(0, kMaxParticlesPerEmitter, count);
    particles.assign(static_cast<size_t>(count), Particle());
    // This loop must follow every ReadParam above, fps and ySize included, because each particle
    // copies the finished prototypes before rolling its own values.
    for (Particle& particle : particles) {
        particle.age = -RandomFloat(startTime);
        particle.life = RollLife();
        particle.params = prototypes;
        particle.motion = FPoint();
        particle.Roll();
    }
}

// Placement lives on the effect's ParticleSystem element, so it is read after the definition or
// the copy and stays on top of them.
void ParticleEmitter::ReadPlacement(const XMLElement* element)
{
    ReadXmlBool(element, "needStartDeadCounter", needStartDeadCounter);
    ReadXmlNumber(element, "deadCountTime", deadCountTime);
    ReadXmlNumber(element, "bornTime", bornTime);
}

// --- Effects -------------------------------------------------------------------------

void ParticleEffect::ReadInlineSystems(const XMLElement* element, ParticleManager& manager)
{
    ForEachChild(element, "ParticleSystem", [&](const XMLElement* system) {
        emitters.emplace_back();
        emitters.back().ReadXml(system, manager);
        emitters.back().ReadPlacement(system);
    });
    // Run after all systems are in, since it looks at every emitter.
    UpdateNoLoop();
}

void ParticleEffect::ReadSystemRefs(const XMLElement* element, ParticleManager& manager)
{
    ForEachChild(element, "ParticleSystem", [&](const XMLElement* system) {
        emitters.emplace_back();
        if (const char* systemName = system->Attribute("name")) {
            // The whole emitter is copied from the manager's table, so the particle-systems file
            // must be read before this effects file; a missing name is logged and copies an empty
            // emitter, and a system without a name keeps a default emitter with no particles.
            emitters.back() = manager.FindSystem(systemName);
        }
        emitters.back().ReadPlacement(system);
    });
    UpdateNoLoop();
}

void ParticleEffect::UpdateNoLoop()
{
    // all_of over no emitters is true, so an effect without systems counts as not looping.
    noLoop = std::all_of(emitters.begin(), emitters.end(),
                         [](const ParticleEmitter& emitter) { return emitter.needStartDeadCounter; });
}

// --- The manager ---------------------------------------------------------------------

void ParticleManager::LoadEffects(const std::string& path)
{
    tinyxml2::XMLDocument document;
    if (document.LoadFile(NativePath(path).c_str()) != tinyxml2::XML_SUCCESS) {
        LogError("Effects file load error", path);
        return;
    }
    // RootElement may be null for a document without elements; ReadEffects returns at once then.
    ReadEffects(document.RootElement());
}

void ParticleManager::ReadEffects(const XMLElement* root)
{
    if (root == nullptr) {
        return;
    }
    // One mode for the whole file.
    const bool byReference = root->FirstChildElement("ParticleSystem") != nullptr;
    // An effect without a name is passed over. A repeated name is logged and then read into the
    // same entry, so its systems are appended to the emitters already there.
    ForEachChild(root, "Effect", [&](const XMLElement* element) {
        const char* name = element->Attribute("name");
        if (name == nullptr) {
            return;
        }
        if (HasEffect(name)) {
            LogError("Ошибка загрузки эффектов", std::string("Эффект ") + name + " уже существует");
        }
        ParticleEffect& effect = m_effects[name];
        effect.name = name;
        if (byReference) {
            effect.ReadSystemRefs(element, *this);
        } else {
            effect.ReadInlineSystems(element, *this);
        }
    });
}

void ParticleManager::LoadParticles(const std::string& path)
{
    tinyxml2::XMLDocument document;
    if (document.LoadFile(NativePath(path).c_str()) != tinyxml2::XML_SUCCESS) {
        return;
    }
    ReadParticles(document.RootElement());
}

void ParticleManager::ReadParticles(const XMLElement* root)
{
    if (root == nullptr) {
        return;
    }
    ForEachChild(root, "ParticleSystem", [&](const XMLElement* element) {
        const char* name = element->Attribute("name");
        if (name == nullptr) {
            return;
        }
        if (HasSystem(name)) {
            LogError("Ошибка загрузки систем частиц", std::string("Система частиц ") + name + " уже существует");
        }
        // A repeated system is logged and read again over the existing entry; its fields are
        // replaced, its particles rebuilt, and the spline keys of its parameters add to those it
        // already held.
        m_systems[name].ReadXml(element, *this);
    });
}
