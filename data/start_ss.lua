-- Start-up of the screensaver.
LoadResource("Screens.xml")
-- The hidden-object level's controls, which its layer builds with it.
LoadResource("LevelControls.xml")
-- The shop's screens and the screensaver's country thumbnails.
LoadResource("Shop.xml")
-- The pictures every country background shares.
LoadResource("Countries.xml")
-- The paper scroll of the credits and the history pages, which their
-- layers look up as they are built.
LoadResource("Credits.xml")
-- The map's and the old menu scene's layers are built with the others:
-- their pictures, and the menu scenes' that they share.
LoadResource("MenuScene.xml")
LoadResource("Map.xml")
LoadResource("MenuSceneOld.xml")
-- The main menu's layers too.
LoadResource("MainMenu.xml")
LoadResource("Mult.xml")
-- The altar level's panel and amulet, which its layer looks up as it is
-- built.
LoadResource("AltarLevel.xml")
-- The hi-score table's pictures and fonts, which its layer looks up.
LoadResource("StartScreens.xml")
-- Particle effects, as the game loads them, and the countries' fires and
-- water.
LoadParticles("Particles.xml")
LoadEffectsGroup("Particles.xml", "Common")
LoadEffects("Effects.xml")
LoadEffects("CountryEffects.xml")
LoadEffects("OldMenuEffects.xml")
-- The weather of the backgrounds: its pictures, splash points and effects.
InitPlaneRain()
-- The layers' controls look their texts up while they are built.
GUI:LoadText("Text.xml")
GUI:LoadText("CreditsText.xml")
GUI:LoadText("TextOldMenu.xml")
GUI:LoadText("TextMult.xml")
GUI:LoadText("TextAltarLevel.xml")
-- The row of chests is built with the layers and sets the player's place in
-- the chests to their first level; the place saved is that of the bonus
-- level whose field the player's record may keep.
local bonusStage, bonusLevel = gameInfo:getBonusStage(), gameInfo:getBonusLevel()
GUI:LoadLayers("Layers.xml")
gameInfo:SetBonusLevel(bonusStage, bonusLevel)
LoadArtefacts()
StartScreensaver()
