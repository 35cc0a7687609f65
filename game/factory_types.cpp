/*
 * Registers every controller and widget type of the game into the registries of gui/factories.h,
 * each under the name a lookup asks for. The no-argument form fills the global registries through
 * the two-argument form. That form builds one table per registry, then registers each table's rows
 * in order. Controllers are made through CreateFromVariables, with IController as the type given
 * back; widgets are made through CreateWidgetOf.
 */
#include "game/factory_types.h"

#include "countries/babylon.h"
#include "countries/egypt.h"
#include "countries/greece.h"
#include "countries/karfagen.h"
#include "countries/phoenicia.h"
#include "countries/rome.h"
#include "countries/troy.h"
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
#include "hidden/ispy_bonus_field.h"
#include "hidden/ispy_field_control.h"
#include "hidden/ispy_train_window.h"
#include "hidden/prepare_altar_level.h"
#include "match3/bonus_panels.h"
#include "match3/match3_field.h"
#include "menu/main_menu_fon_old.h"
#include "menu/map/map.h"
#include "menu/main_menu_fon.h"
#include "menu/my_main_menu.h"
#include "menu/prepare_altar_effects.h"
#include "screens/credits.h"
#include "menu/map/box_list.h"
#include "screens/game_statistics.h"
#include "screens/level_list.h"
#include "screens/help/help.h"
#include "screens/hi_scores.h"
#include "screens/movie/movie_test_widget.h"
#include "screens/mult_country.h"
#include "screens/screensaver_widgets.h"
#include "screens/start_screens.h"
#include "screens/shop/extras_widget.h"
#include "screens/shop/more_games_widget.h"
#include "screens/shop/store_widget.h"
#include "screens/shop/treasure_widget.h"

#include <vector>

// The one table of the game's controller and widget types, in game/, the
// one folder that sees every library that brings them. A library that
// brings a type adds its row here, in its place in the order of the game's
// type table, and itself to game_factory_types' dependencies
// (game/CMakeLists.txt).
void RegisterFactoryTypes()
{
    // The program-wide registries; the two-argument form takes any other pair.
    RegisterFactoryTypes(controllerFactory, widgetFactory);
}

// Takes the registries by reference and only adds to them. It neither clears them nor checks for
// names already there, so a second call hands every row to Register again, and the registry
// decides what a repeated name does.
void RegisterFactoryTypes(ControllerFactory& controllerRegistry, WidgetFactory& widgetRegistry)
{
    // Each row pairs a name with the function that makes that type. A lookup asks for the name,
    // not the class, so renaming a class leaves lookups working, while renaming a row breaks every
    // caller that asks for the old name.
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
    // Several names differ from their classes: "GameField" makes Match3, "ListBox" makes
    // GUI::TextList, "Text" makes GUI::StaticText, "CheckBox" makes GUI::CheckButton, "Button"
    // makes GUI::SmoothButton and "EgyptNew" makes Country::EgyptNew. A search by class name
    // misses these rows.
    const std::vector<FactoryEntry<WidgetFactory::Creator>> widgets = {
        {"SolidRect", &CreateWidgetOf<SolidRect>},
        {"Test", &CreateWidgetOf<Test>},
        {"GameFrame", &CreateWidgetOf<GameFrame>},
        {"MainMenuFonOld", &CreateWidgetOf<MainMenuFonOld>},
        {"Water", &CreateWidgetOf<Water>},
        {"ISpyFieldControl", &CreateWidgetOf<ISpyFieldControl>},
        {"ISpyTrainWindow", &CreateWidgetOf<ISpyTrainWindow>},
        {"PrepareAltarLevel", &CreateWidgetOf<PrepareAltarLevel>},
        {"ISpyBonusField", &CreateWidgetOf<ISpyBonusField>},
        {"CrossCycle", &CreateWidgetOf<CrossCycle>},
        {"StartCrossCycle", &CreateWidgetOf<StartCrossCycle>},
        {"EditBox", &CreateWidgetOf<GUI::EditBox>},
        {"Panel", &CreateWidgetOf<GUI::Panel>},
        {"Slider", &CreateWidgetOf<GUI::Slider>},
        {"Rome", &CreateWidgetOf<Country::Rome>},
        {"Greece", &CreateWidgetOf<Country::Greece>},
        {"Karfagen", &CreateWidgetOf<Country::Karfagen>},
        {"Babylon", &CreateWidgetOf<Country::Babylon>},
        {"Troy", &CreateWidgetOf<Country::Troy>},
        {"Phoenicia", &CreateWidgetOf<Country::Phoenicia>},
        {"EgyptNew", &CreateWidgetOf<Country::EgyptNew>},
        {"GameField", &CreateWidgetOf<Match3>},
        {"Credits", &CreateWidgetOf<Credits>},
        {"Screensaver", &CreateWidgetOf<Screensaver>},
        {"MultCountry", &CreateWidgetOf<MultCountry>},
        {"ImageList", &CreateWidgetOf<ImageList>},
        {"MyMainMenu", &CreateWidgetOf<MyMainMenu>},
        {"MainMenuFon", &CreateWidgetOf<MainMenuFon>},
        {"PrepareAltarEffects", &CreateWidgetOf<PrepareAltarEffects>},
        {"GameStatistics", &CreateWidgetOf<GameStatistics>},
        {"ListBox", &CreateWidgetOf<GUI::TextList>},
        {"Text", &CreateWidgetOf<GUI::StaticText>},
        {"CheckBox", &CreateWidgetOf<GUI::CheckButton>},
        {"Button", &CreateWidgetOf<GUI::SmoothButton>},
        {"TextButton", &CreateWidgetOf<GUI::TextButton>},
        {"BoxList", &CreateWidgetOf<GUI::BoxListWidget>},
        {"LevelList", &CreateWidgetOf<GUI::LevelsWidget>},
        {"Store", &CreateWidgetOf<StoreWidget>},
        {"BonusPanel", &CreateWidgetOf<GUI::BonusPanel>},
        {"CoinsPanel", &CreateWidgetOf<GUI::CoinsPanel>},
        {"Treasure", &CreateWidgetOf<TreasureWidget>},
        {"StaticTexture", &CreateWidgetOf<GUI::StaticTexture>},
        {"StaticTextureWithBlick", &CreateWidgetOf<GUI::StaticTextureWithBlick>},
        {"MoreGames", &CreateWidgetOf<MoreGamesWidget>},
        {"Extras", &CreateWidgetOf<ExtrasWidget>},
        {"Map", &CreateWidgetOf<Map>},
        {"SplashesWidget", &CreateWidgetOf<SplashesWidget>},
        {"LoadScreenWidget", &CreateWidgetOf<LoadScreenWidget>},
        {"HiScores", &CreateWidgetOf<HiScores>},
        {"Help", &CreateWidgetOf<Help>},
    };

    // Controllers go in first, then widgets, each in table order.
    for (const auto& entry : controllers) {
        controllerRegistry.Register(entry);
    }
    // Nothing is registered until both tables are built, so an exception while building them
    // leaves both registries as they were.
    for (const auto& entry : widgets) {
        widgetRegistry.Register(entry);
    }
}
