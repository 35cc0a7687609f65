/*
 * Keeps the tables of named effects and particle systems and the picture cache behind them. A
 * lookup that misses logs an error and inserts an empty entry, so callers always get a reference.
 * Clear empties both tables, then frees the pictures through the render device.
 */
#include "effects/particle_manager.h"

#include "engine/core/global_order.h"
#include "engine/render/render_device.h"
#include "engine/render/texture.h"
#include "engine/system/log.h"

ParticleManager particleManager AQN_GLOBAL(ParticleManager);

namespace {

const char kSystemsErrorTitle[] = "Ошибка ParticleSystem";

} // namespace

ParticleManager::ParticleManager() = default;
ParticleManager::~ParticleManager() = default;

ParticleEffect& ParticleManager::FindEffect(const std::string& name)
{
    auto found = m_effects.find(name);
    if (found == m_effects.end()) {
        LogError(kSystemsErrorTitle, "Эффект " + name + " не найден");
        // The missing name now exists, so HasEffect reports it and a later lookup returns the
        // empty effect without logging again.
        found = m_effects.emplace(name, ParticleEffect()).first;
        found->second.name = name;
    }
    return found->second;
}

ParticleEmitter& ParticleManager::FindSystem(const std::string& name)
{
    auto found = m_systems.find(name);
    if (found == m_systems.end()) {
        LogError(kSystemsErrorTitle, "Система частиц " + name + " не найдена");
        found = m_systems.emplace(name, ParticleEmitter()).first;
    }
    return found->second;
}

void ParticleManager::Clear()
{
    m_effects.clear();
    m_systems.clear();
    // Pictures go after the emitters that point at them.
    m_textures.Clear();
}

// --- Pictures ------------------------------------------------------------------------

ParticleTextureCache::ParticleTextureCache() = default;
ParticleTextureCache::~ParticleTextureCache() = default;

void ParticleTextureCache::Clear()
{
    for (auto& entry : m_textures) {
        g_renderDevice.ReleaseTexture(*entry.second);
    }
    m_textures.clear();
}

const RectangleTexture* ParticleTextureCache::Get(const std::string& path)
{
    // operator[] makes an empty slot for a new path; a texture whose Load failed still fills it,
    // so that path is never loaded again.
    std::unique_ptr<RectangleTexture>& slot = m_textures[path];
    if (!slot) {
        slot = std::make_unique<RectangleTexture>();
        slot->SetFilter(1);
        // A picture that cannot be read is named in the log by its loader.
        if (slot->Load(path)) {
            slot->Upload(true);
        }
    }
    return slot.get();
}
