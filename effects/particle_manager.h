#pragma once

#include "effects/particle_effect.h"

#include <map>
#include <memory>
#include <string>

class RectangleTexture;

// Every particle picture by the path the files give, loaded once with linear
// filtering and shared by all the emitters that name it. Nothing leaves it.
class ParticleTextureCache {
public:
    ParticleTextureCache();
    ~ParticleTextureCache();
    ParticleTextureCache(const ParticleTextureCache&) = delete;
    ParticleTextureCache& operator=(const ParticleTextureCache&) = delete;

    // The texture of the path, loaded and uploaded on the first ask. A
    // picture that does not load is reported by the loader; its texture
    // stays empty and draws nothing.
    const RectangleTexture* Get(const std::string& path);
    // Whether the path was asked for.
    bool Contains(const std::string& path) const { return m_textures.count(path) != 0; }
    size_t GetCount() const { return m_textures.size(); }
    // Frees every texture, with its device copy.
    void Clear();

private:
    std::map<std::string, std::unique_ptr<RectangleTexture>> m_textures;
};

// The named particle systems and effect prototypes that effect files fill,
// and the pictures they name. Running effects are copies of the prototypes.
class ParticleManager {
public:
    ParticleManager();
    ~ParticleManager();
    ParticleManager(const ParticleManager&) = delete;
    ParticleManager& operator=(const ParticleManager&) = delete;

    // An effects file: each "Effect" child of the root, its systems defined
    // inline, or by name when the root itself holds "ParticleSystem"
    // elements. A file that does not load is logged.
    void LoadEffects(const std::string& path);
    // A particle-systems file: each "ParticleSystem" child of the root. A
    // file that does not load is passed over.
    void LoadParticles(const std::string& path);
    // The same for documents already parsed.
    void ReadEffects(const tinyxml2::XMLElement* root);
    void ReadParticles(const tinyxml2::XMLElement* root);

    // The entry of the name; a name that is missing is logged and gets an
    // empty entry.
    ParticleEffect& FindEffect(const std::string& name);
    ParticleEmitter& FindSystem(const std::string& name);

    bool HasEffect(const std::string& name) const { return m_effects.count(name) != 0; }
    bool HasSystem(const std::string& name) const { return m_systems.count(name) != 0; }
    size_t GetEffectCount() const { return m_effects.size(); }
    size_t GetSystemCount() const { return m_systems.size(); }

    ParticleTextureCache& GetTextureCache() { return m_textures; }
    // At shutdown: every system, effect and picture goes, so that a later
    // run in the same process reads its files into an empty manager.
    void Clear();

private:
    std::map<std::string, ParticleEmitter> m_systems;
    std::map<std::string, ParticleEffect> m_effects;
    ParticleTextureCache m_textures;
};

extern ParticleManager particleManager;
