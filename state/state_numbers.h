#pragma once

// Float to int for the game-state file. Saved numbers come from play and
// from files a user can edit: a value outside the int range or NaN must
// not turn into undefined behaviour, so it is clamped (NaN gives 0).
int ClampedTruncate(float value);
int ClampedFloor(float value);
