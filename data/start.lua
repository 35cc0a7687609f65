-- Start-up of the game. The program has read Common.xml already; the screens
-- need their pictures declared before their layers are built.
LoadResource("Screens.xml")
GUI:LoadLayers("Layers.xml")
StartGame()
