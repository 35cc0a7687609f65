-- Start-up of the game. The program has read Common.xml already; the screens
-- need their pictures declared before their layers are built.
LoadResource("Screens.xml")
-- The shop's screens and the screensaver's country thumbnails.
LoadResource("Shop.xml")
-- The tutorial windows' and the hidden-object levels' controls.
LoadResource("LevelControls.xml")
-- The pictures every country background shares.
LoadResource("Countries.xml")
-- The menu scenes' fishes, caustic light and sea grass.
LoadResource("MenuScene.xml")
-- The paper scroll of the credits and the history pages.
LoadResource("Credits.xml")
-- The country map's pictures and fonts.
LoadResource("Map.xml")
-- The old menu scene's pictures.
LoadResource("MenuSceneOld.xml")
-- The main menu and its sea scene.
LoadResource("MainMenu.xml")
-- The cutscenes' screen: its pictures and the fonts of its row.
LoadResource("Mult.xml")
-- The altar level's panel, amulet and seals.
LoadResource("AltarLevel.xml")
-- The hi-score table's pictures and fonts.
LoadResource("StartScreens.xml")
-- The layers' controls look their texts up while they are built.
GUI:LoadText("Text.xml")
GUI:LoadText("CreditsText.xml")
GUI:LoadText("TextOldMenu.xml")
GUI:LoadText("TextMult.xml")
GUI:LoadText("TextAltarLevel.xml")
-- Particle effects: the systems first, then the effects that name them, and
-- the effects written out in full.
LoadParticles("Particles.xml")
LoadEffectsGroup("Particles.xml", "Common")
LoadEffects("Effects.xml")
LoadEffects("CountryEffects.xml")
LoadEffects("MapEffects.xml")
LoadEffects("OldMenuEffects.xml")
LoadEffects("AltarLevelEffects.xml")
-- The weather of the backgrounds: its pictures, splash points and effects.
InitPlaneRain()
-- The row of chests is built with the layers and sets the player's place in
-- the chests to their first level; the place saved is that of the bonus
-- level whose field the player's record may keep.
local bonusStage, bonusLevel = gameInfo:getBonusStage(), gameInfo:getBonusLevel()
GUI:LoadLayers("Layers.xml")
gameInfo:SetBonusLevel(bonusStage, bonusLevel)
LoadArtefacts()
StartGame()
