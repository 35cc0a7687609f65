// The field's time bar: made ready for each level and run in the field's
// frame.
#include "match3/match3_field.h"

void Match3::ResetTimerPanel()
{
    timeBar.Clear();
    timeBar.spawnInterval = 0.0f;
    timeBar.maxInterval = 0.9f;
    timeBar.SetBubbleSpeed(0.9f);
}

void Match3::UpdateTimeBar(float s) { timeBar.Update(s); }
