-- Start-up of the screensaver.
LoadResource("Screens.xml")
-- The hidden-object level's controls, which its layer builds with it.
LoadResource("LevelControls.xml")
-- The shop's screens and the screensaver's country thumbnails.
LoadResource("Shop.xml")
-- The pictures every country background shares.
LoadResource("Countries.xml")
-- The layers' controls look their texts up while they are built.
GUI:LoadText("Text.xml")
GUI:LoadLayers("Layers.xml")
LoadArtefacts()
StartScreensaver()
