-- Start-up of the game. The program has read Common.xml already; the screens
-- need their pictures declared before their layers are built.
LoadResource("Screens.xml")
-- The layers' controls look their texts up while they are built.
GUI:LoadText("Text.xml")
GUI:LoadLayers("Layers.xml")
LoadArtefacts()
StartGame()
