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

-- The title screen. "Play" is not connected yet; the hint under the buttons
-- blinks a piece of advice when pressed, and goes back when pressed again.
local hintBlinking = false

function TitleHandler(message)
    if message:getData() ~= "press" then
        return
    end
    local name = message:getPublisher()
    if name == "Quit" then
        CloseApplication()
    elseif name == "Hint" then
        local hint = GUI:getLayer("Title"):getWidget("Hint")
        if hintBlinking then
            hint:AcceptMessage(Message("ShowNewText", "TitleHint"))
        else
            hint:AcceptMessage(Message("ShowNewBlinkingText", "TitleHintBlink"))
        end
        hintBlinking = not hintBlinking
    end
end

local function ShowTitle()
    UploadResourceGroup("Title")
    gameInfo:SetCommonMode()
    Screen:pushLayer(GUI:getLayer("Title"))
end

-- The game keeps its progress under a player; a first start has none yet.
-- Saving is allowed only once the start-up has ended, so a save asked for
-- here may wait for the one at the end of the run.
local function MakeFirstPlayer()
    if gameInfo:NoPlayers() then
        gameInfo:AddNewPlayer("Player")
        gameInfo:SaveGameState()
    end
end

function StartGame()
    MakeFirstPlayer()
    -- Every sound list, FonSound.xml too.
    Sound:Reload()
    ShowTitle()
    Sound:FadeInTrack("MainMenu", 2.0, true)
end

-- The screensaver shows the title screen quietly.
function StartScreensaver()
    Sound:Reload()
    ShowTitle()
end
