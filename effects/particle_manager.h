#pragma once

// The table of particle systems and effect prototypes that effect files fill
// and running effects are copied from. It holds its place among the
// program's process-wide objects until the particle system fills it in.
class ParticleManager {
public:
    ParticleManager();
    ~ParticleManager();
    ParticleManager(const ParticleManager&) = delete;
    ParticleManager& operator=(const ParticleManager&) = delete;
};

extern ParticleManager particleManager;
