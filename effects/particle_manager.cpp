#include "effects/particle_manager.h"

#include "engine/core/global_order.h"

ParticleManager particleManager AQN_GLOBAL(ParticleManager);

ParticleManager::ParticleManager() = default;
ParticleManager::~ParticleManager() = default;
