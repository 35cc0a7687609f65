#pragma once

// Rewards that fly to their places: a collected bonus chip to its slot, a
// money bag to the coin slot, and a bonus bought in the coin store from the
// store's offer to the store's bonus panel, each with a flame.

#include "effects/game_effect.h"
#include "effects/links.h"
#include "effects/particle_effect.h"
#include "engine/core/spline.h"
#include "engine/core/value_types.h"
#include "gui/particle_effect_handle.h"

#include <glm/vec3.hpp>

#include <string>

class ParticleEffectGroup;
class ParticleManager;
class RectangleTexture;

// A collected bonus chip flying in screen coordinates from its cell to the
// top-left corner of its slot, swelling on the way, with a flame in the
// field's effects; the field receives the bonus when it ends, also when it
// was killed.
class BonusMover : public GameEffect {
public:
    BonusMover(const glm::vec3& start, const glm::vec3& end, int bonus, float rate, RewardMoverLinks* owner);

    void Update(float dt) override;
    bool IsFinished() override;
    void Draw() override;
    void OnFinish() override;

    RewardMoverLinks* owner;
    glm::vec3 start;
    glm::vec3 end;
    int bonus;
    SplinePath<float> pathX;
    SplinePath<float> pathY;
    SplinePath<float> pathScale;
    ParticleEffectHandle flame; // the field's effect; gone once it died

protected:
    // The mover's own part of the flight, for a money bag.
    BonusMover(const glm::vec3& start, const glm::vec3& end, int bonus, float rate, RewardMoverLinks* owner,
        const std::string& statistic);
    // The chip at its place on the path, in the atlas cell.
    void DrawChip(int cell) const;
};

// A money bag flying to the coin slot like a bonus chip; near the end a
// burst starts at the slot and the bag fades out.
class MoneyBagMover : public BonusMover {
public:
    MoneyBagMover(const glm::vec3& start, const glm::vec3& end, float rate, RewardMoverLinks* owner);

    void Update(float dt) override;
    void Draw() override;

    bool boomStarted = false;
};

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
