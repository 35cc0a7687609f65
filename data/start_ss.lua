-- Start-up of the screensaver.
LoadResource("Screens.xml")
GUI:LoadLayers("Layers.xml")
StartScreensaver()
