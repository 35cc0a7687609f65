#pragma once

// Rewards that fly to their places: here a bonus bought in the coin store,
// flying from the store's offer to the store's bonus panel with a flame.

#include "effects/game_effect.h"
#include "effects/particle_effect.h"
#include "engine/core/spline.h"

#include <glm/vec3.hpp>

#include <string>

class ParticleManager;
class RectangleTexture;

// A bought bonus: it waits for its delay, flies with its own flame to the
// store's bonus panel, tells the panel's counter once on arrival, and lives
// on until the flame has died out.
class BonusStoreMover : public GameEffect {
public:
    // item: "Flash", "Bomb", "Swaper" or "Time"; count: the new stock of
    // that bonus.
    BonusStoreMover(const glm::vec3& start, const glm::vec3& end, const std::string& item, int count, float delay);
    // The flame taken from a manager of the caller's (tests).
    BonusStoreMover(const glm::vec3& start, const glm::vec3& end, const std::string& item, int count, float delay,
        ParticleManager& prototypes);

    void Update(float dt) override;
    bool IsFinished() override;
    void Draw() override;

    glm::vec3 start;
    glm::vec3 end;
    int bonus = -1; // -1 for an item name that is none of the four
    SplinePath<float> pathX;
    SplinePath<float> pathY;
    SplinePath<float> pathScale;
    ParticleEffect flame;
    RectangleTexture* icon = nullptr; // not owned; null when missing
    bool counterSent = false;
    int count;

private:
    void SendCounter() const;
};
