-- The screens of the game, and the functions the program calls by name.

-- How many fade layers lie on the screen's stack. The screen asks for it when
-- it saves its layers and gives it back when it restores them.
local fadeScreens = 0

function ResetFadeScreens()
    fadeScreens = 0
end

function GetFadeScreensNumber()
    return fadeScreens
end

function SetFadeScreensNumber(count)
    fadeScreens = count
end

-- The name of the layer on top: the developer overlay shows it, and at the
-- end of a run the program saves the match-3 level of a stage layer on top.
function getCurrentLayer()
    return Screen:getMainLayerName()
end

-- The treasure screen calls this after a purchase, the bonus quest when its
-- crystal is complete; neither exists yet.
function HavePurchaseTreasure()
end

function BonusCrossFade()
end

-- The title screen has nothing to press yet.
function TitleHandler(message)
end

local function ShowTitle()
    UploadResourceGroup("Title")
    gameInfo:SetCommonMode()
    Screen:pushLayer(GUI:getLayer("Title"))
end

-- Reads every sound list (FonSound.xml too) and the texts.
local function LoadSoundsAndTexts()
    Sound:Reload()
    GUI:LoadText("Text.xml")
end

function StartGame()
    LoadSoundsAndTexts()
    ShowTitle()
    Sound:FadeInTrack("MainMenu", 2.0, true)
end

-- The screensaver shows the title screen quietly.
function StartScreensaver()
    LoadSoundsAndTexts()
    ShowTitle()
end
