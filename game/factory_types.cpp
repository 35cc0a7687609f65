#include "game/factory_types.h"

#include "effects/slide_transitions.h"
#include "gui/controls/check_button.h"
#include "gui/controls/cross_cycle.h"
#include "gui/controls/cross_fades.h"
#include "gui/controls/edit_box.h"
#include "gui/controls/fader.h"
#include "gui/controls/panel.h"
#include "gui/controls/push_pop_layer.h"
#include "gui/controls/screen_widgets.h"
#include "gui/controls/slider.h"
#include "gui/controls/smooth_button.h"
#include "gui/controls/static_text.h"
#include "gui/controls/static_texture.h"
#include "gui/controls/text_button.h"
#include "gui/controls/text_list.h"
#include "gui/factories.h"
#include "match3/bonus_panels.h"
#include "match3/match3_field.h"

#include <vector>

// The one table of the game's controller and widget types. It lives in a
// library of its own because the classes come from every part of the game,
// above the GUI library; each part adds its rows (and its library to this
// one's dependencies) when its classes exist, keeping the order below.
//
// Controllers: Fader, CrossFade, OldCrossFade, MyCrossFade, PushLayer,
// PopLayer, FadePushSlider, FadePopSlider, MenuPopSlider, MenuPushSlider,
// CrossSlider.
//
// Widgets (tag, class where it differs): SolidRect, EditBox, Panel, Slider,
// GameField (Match3), Map, Help, Credits, LoadScreenWidget, SplashesWidget,
// Karfagen, Greece, Babylon, Rome, Troy, Phoenicia, EgyptNew, Screensaver,
// Test, MultCountry, ImageList, GameFrame, MyMainMenu, MainMenuFon,
// MainMenuFonOld, PrepareAltarEffects, GameStatistics, HiScores, Water,
// ISpyBonusField, ISpyFieldControl, ISpyTrainWindow, PrepareAltarLevel,
// CrossCycle, StartCrossCycle, ListBox (TextList), Text (StaticText),
// CheckBox (CheckButton), Button (SmoothButton), TextButton, BoxList
// (BoxListWidget), LevelList (LevelsWidget), Store (StoreWidget), BonusPanel,
// CoinsPanel, Treasure (TreasureWidget), StaticTexture,
// StaticTextureWithBlick, MoreGames (MoreGamesWidget), Extras
// (ExtrasWidget).
void RegisterFactoryTypes()
{
    const std::vector<FactoryEntry<ControllerFactory::Creator>> controllers = {
        {"Fader", &CreateFromVariables<IController, Fader>},
        {"CrossFade", &CreateFromVariables<IController, CrossFade>},
        {"OldCrossFade", &CreateFromVariables<IController, OldCrossFade>},
        {"MyCrossFade", &CreateFromVariables<IController, MyCrossFade>},
        {"PushLayer", &CreateFromVariables<IController, PushLayer>},
        {"PopLayer", &CreateFromVariables<IController, PopLayer>},
        {"FadePushSlider", &CreateFromVariables<IController, FadePushSlider>},
        {"FadePopSlider", &CreateFromVariables<IController, FadePopSlider>},
        {"MenuPopSlider", &CreateFromVariables<IController, MenuPopSlider>},
        {"MenuPushSlider", &CreateFromVariables<IController, MenuPushSlider>},
        {"CrossSlider", &CreateFromVariables<IController, CrossSlider>},
    };
    const std::vector<FactoryEntry<WidgetFactory::Creator>> widgets = {
        {"SolidRect", &CreateWidgetOf<SolidRect>},
        {"GameFrame", &CreateWidgetOf<GameFrame>},
        {"Water", &CreateWidgetOf<Water>},
        {"CrossCycle", &CreateWidgetOf<CrossCycle>},
        {"StartCrossCycle", &CreateWidgetOf<StartCrossCycle>},
        {"EditBox", &CreateWidgetOf<GUI::EditBox>},
        {"Panel", &CreateWidgetOf<GUI::Panel>},
        {"Slider", &CreateWidgetOf<GUI::Slider>},
        {"GameField", &CreateWidgetOf<Match3>},
        {"ListBox", &CreateWidgetOf<GUI::TextList>},
        {"Text", &CreateWidgetOf<GUI::StaticText>},
        {"CheckBox", &CreateWidgetOf<GUI::CheckButton>},
        {"Button", &CreateWidgetOf<GUI::SmoothButton>},
        {"TextButton", &CreateWidgetOf<GUI::TextButton>},
        {"BonusPanel", &CreateWidgetOf<GUI::BonusPanel>},
        {"CoinsPanel", &CreateWidgetOf<GUI::CoinsPanel>},
        {"StaticTexture", &CreateWidgetOf<GUI::StaticTexture>},
        {"StaticTextureWithBlick", &CreateWidgetOf<GUI::StaticTextureWithBlick>},
    };

    for (const auto& entry : controllers) {
        controllerFactory.Register(entry);
    }
    for (const auto& entry : widgets) {
        widgetFactory.Register(entry);
    }
}
