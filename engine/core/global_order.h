#pragma once

// The program's process-wide objects are built before main() runs and
// destroyed after it returns, in one fixed order: each is defined in the
// source file of its own class with AQN_GLOBAL(<row>), and the linker's
// priority attribute makes the construction follow the rows below (and the
// destruction the reverse) whatever the order of the object files.
//
// No constructor may need another global or touch the window, the graphics
// or the sound device.
namespace GlobalOrder {
enum Row {
    Cursor = 1,
    BonusPanelSlots = 2,
    BoxListArea = 3,
    CoinPanelRects = 4,
    ControllerKernel = 5,
    EffectObserver = 6,
    Log = 7,
    InputState = 8,
    Screen = 9,
    MessageQueue = 10,
    ResourceManager = 11,
    TimeScaleControl = 12,
    InputRouter = 13,
    GameEffectVertexBuffer = 14,
    Factories = 15,
    AdvertisingLinks = 16,
    GameState = 17,
    GUIManager = 18,
    FramePieceVertices = 19,
    ImageSizeCache = 20,
    LevelListLayout = 21,
    LoadingScreenStones = 22,
    Match3Layout = 23,
    DebugWatchList = 24,
    ParticleVertexBuffer = 25,
    ParticleManager = 26,
    Rain = 27,
    RainVertexBuffer = 28,
    RenderDevice = 29,
    SoundSystem = 30,
    CoinStoreFonts = 31,
    CoinStoreMovers = 32,
    DefaultTextStyle = 33,
    DelayedActions = 34,
    TreasureLayout = 35,
    DataFolder = 36,
    ArtefactCatalogue = 37,
};
}

// Priorities 0..100 are reserved for the implementation.
#define AQN_GLOBAL_PRIORITY(row) (1000 + (row))
#define AQN_GLOBAL(row) __attribute__((init_priority(AQN_GLOBAL_PRIORITY(GlobalOrder::row))))
