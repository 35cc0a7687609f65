#include "effects/game_effect.h"

#include "effects/effect_observer.h"
#include "engine/core/global_order.h"
#include "engine/render/render_device.h"

GameEffectSequence LowerEffectList;
GameEffectSequence GameEffectList;
GameEffectSequence StoreBonusMoverList AQN_GLOBAL(CoinStoreMovers);

void UpdateGameEffects(GameEffectSequence& list, float dt)
{
    // Update and OnFinish may append to this list and so move its storage:
    // an index, never an iterator, and the effect taken out before the call.
    size_t i = 0;
    while (i < list.size()) {
        GameEffect* effect = list[i].get();
        if (effect->IsFinished()) {
            effect->OnFinish();
            // Appending left it at i; anything else would have deleted it.
            if (i < list.size() && list[i].get() == effect) {
                list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
            }
        } else {
            effect->Update(dt);
            ++i;
        }
    }
}

void UpdateFieldEffects(float dt)
{
    UpdateGameEffects(LowerEffectList, dt);
    UpdateGameEffects(GameEffectList, dt);
}

void DrawGameEffects(const GameEffectSequence& list)
{
    for (size_t i = 0; i < list.size(); ++i) {
        list[i]->Draw();
    }
}

void DrawFieldEffects(float originX, float originY, ParticleEffectGroup* sunEffects)
{
    g_renderDevice.SetMatrixMode(RenderDevice::World);
    g_renderDevice.PushMatrix();
    g_renderDevice.Translate(originX, originY, 0.0f);
    DrawGameEffects(LowerEffectList);
    g_renderDevice.SetMatrixMode(RenderDevice::World);
    g_renderDevice.PopMatrix();
    if (sunEffects != nullptr) {
        sunEffects->DrawAll();
    }
    DrawGameEffects(GameEffectList);
}

void ClearFieldEffects()
{
    // Moved out first: a destructor that reached the lists would find them
    // empty rather than half deleted.
    GameEffectSequence lower;
    GameEffectSequence upper;
    lower.swap(LowerEffectList);
    upper.swap(GameEffectList);
    lower.clear();
    upper.clear();
}

void UpdateStoreEffects(GameEffectSequence& list, float dt)
{
    size_t i = 0;
    while (i < list.size()) {
        GameEffect* effect = list[i].get();
        effect->Update(dt);
        if (effect->IsFinished()) {
            list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            ++i;
        }
    }
}
