#pragma once

// What the effects need of the layers above them: the match-3 field runs
// them and implements these links. Each effect holds a pointer to its links
// for its whole life; the field outlives the effects it runs.

#include "engine/core/value_types.h"

#include <string>

class Message;
class ParticleEffectGroup;
class RectangleTexture;

// What the sun effects change on the field that runs them.
class SunEffectsLinks {
public:
    virtual ~SunEffectsLinks() = default;

    // Adds to the sun's size pulse.
    virtual void AddSunPulse(float amount) = 0;
    // One more in the level's statistics row of that column.
    virtual void CountLevelStat(const std::string& column) = 0;
    // Whether the killer sun's rays are running.
    virtual void SetKillerSunRunning(bool running) = 0;
    // Whether the sun shows full, ready to be pressed.
    virtual void SetSunFull(bool full) = 0;
    // Whether the board is busy, refusing the player's moves.
    virtual void SetBusy(bool busy) = 0;
    // The field's lower-left corner on the screen.
    virtual Point GetFieldOrigin() const = 0;
    // The energy of the sun: its target is what the sun holds.
    virtual ApproachValue& SunEnergy() = 0;
    // A sector's value (0..255); 0 for an index outside the sectors.
    virtual int GetSunSectorValue(int index) const = 0;
    // Sets a sector's value; an index outside the sectors is ignored.
    virtual void SetSunSectorValue(int index, int value) = 0;
    // How many sectors the sun has.
    virtual int GetSunSectorCount() const = 0;
    // Destroys one cell's chip as the killer sun does (a cover loses a step).
    virtual void DestroyCell(int column, int row) = 0;
    // The chips fall into the holes and new ones fill the field.
    virtual void FallAndRefill() = 0;
    // Starts the field widget's particle effect from its beginning at a
    // point of the widget.
    virtual void StartFieldEffect(const std::string& name, float x, float y) = 0;
    // Plays a sample once, its volume factor set first.
    virtual void PlaySunSample(const std::string& name, float volumeFactor) = 0;
};

// What the lightning, the cells' sweep and the sector rays reach of the
// field that runs them.
class FieldEffectsLinks {
public:
    virtual ~FieldEffectsLinks() = default;

    // The number of bolts running; the field waits for it to reach 0.
    virtual int& RunningFlashes() = 0;
    // Gives a message straight to the field's AcceptMessage.
    virtual void TellField(const Message& message) = 0;
    // Sets a cell's flip-in, 0..255.
    virtual void SetCellAppear(int column, int row, int value) = 0;
    // Sets the opacity of the field's frame, 0..1.
    virtual void SetFrameAlpha(float alpha) = 0;
};

// What the field's flying rewards reach of the field.
class RewardMoverLinks {
public:
    virtual ~RewardMoverLinks() = default;

    // The field's bottom-left corner on the screen.
    virtual Point GetFieldOrigin() const = 0;
    // The group whose effects the field draws in field coordinates.
    virtual ParticleEffectGroup& GetFieldEffects() = 0;
    // The chips' atlas, null when it is missing.
    virtual RectangleTexture* GetSquaresTexture() const = 0;
    // Hands over the reward at the end of a flight (bonus index 0..4).
    virtual void ReceiveBonus(int bonus) = 0;
    // One more in the level's statistics row of that column.
    virtual void CountLevelStat(const std::string& column) = 0;
};
