// Feeds arbitrary bytes to the readers of particle-systems files and effects
// files, as both kinds of one document, then runs and finishes every effect
// read for a few steps: the numbers of a bad file must not crash, hang or
// read outside an array while an effect runs.
#include "effects/particle_manager.h"
#include "engine/core/math_utils.h"

#include <tinyxml2.h>

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t bytes)
{
    tinyxml2::XMLDocument document;
    if (document.Parse(reinterpret_cast<const char*>(data), bytes) != tinyxml2::XML_SUCCESS) {
        return 0;
    }
    const tinyxml2::XMLElement* root = document.RootElement();
    if (root == nullptr) {
        return 0;
    }
    SeedRandom(1);
    ParticleManager manager;
    manager.ReadParticles(root);
    manager.ReadEffects(root);
    for (const tinyxml2::XMLElement* element = root->FirstChildElement("Effect");
         element != nullptr; element = element->NextSiblingElement("Effect")) {
        const char* name = element->Attribute("name");
        if (name == nullptr || !manager.HasEffect(name)) {
            continue;
        }
        ParticleEffect effect = manager.FindEffect(name);
        effect.Reset();
        for (int step = 0; step < 20; ++step) {
            effect.Update(0.05f * static_cast<float>(step));
            if (step == 10) {
                effect.Finish();
            }
        }
        effect.Draw();
    }
    return 0;
}
