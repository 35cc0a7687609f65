-- The hidden-object level and its tutorial windows. The level is the widget
-- "GameField" of the layer "ISpyFieldControl"; its scene brings its own
-- background. Each tutorial window is a layer of its own over the level.

local function HiddenLevelField()
    return GUI:getLayer("ISpyFieldControl"):getWidget("GameField")
end

-- A level of a scene the player has reached, of the game type, in its
-- layer: its controls' pictures come up, the layer goes on top and its
-- field builds the level from the level list's files.
function OpenSceneLevel(gameType, layerName)
    UploadResourceGroup("ISpy")
    -- The side panel's second picture on the first stage.
    UploadResourceGroup("Match3")
    gameInfo:SetCurrentGameType(gameType)
    local layer = GUI:getLayer(layerName)
    Screen:pushLayer(layer)
    layer:getWidget("GameField"):AcceptMessage(Message("InitLevel"))
end

-- The hidden-object level, whose statistics start with it.
function ShowHiddenLevel()
    gameInfo:InitISpy()
    OpenSceneLevel("ISpy", "ISpyFieldControl")
end

-- "Menu" lets the level go and goes back to the screen under it; the
-- pieces found so far stay found, so the level goes on where it stood when
-- it is opened again.
function ISpyFieldHandler(message)
    local name = message:getPublisher()
    if message:is("MenuButton", "press") then
        HiddenLevelField():AcceptMessage(Message("ReleaseResources"))
        Screen:popLayer()
        BackToMap()
    elseif message:is("HintButton", "press") then
        HiddenLevelField():AcceptMessage(Message("ShowHint"))
    elseif name == "ShowStatistics" then
        OpenStatistics(function()
            EndLevel(HiddenLevelField())
        end)
    end
end

-- The tutorial windows of the level, which tell it when they are gone.
local hiddenTutorials = {
    ["Welcome-ISpy"] = true,
    ["Train-ISpy-Hello"] = true,
    ["Train-ISpy-Show-Artefacts"] = true,
    ["Train-ISpy-Find1"] = true,
    ["Train-ISpy-Hint-Exists"] = true,
    ["Train-ISpy-Hint-Delay"] = true,
}

-- The level under a tutorial window of its own, or nil.
function LevelUnderTutorial(layerName)
    if hiddenTutorials[layerName] then
        return "ISpyFieldControl"
    end
    return nil
end

-- A tutorial window over a level: OK and Skip hide it, and the level hears
-- of the skip and of the window's end.
function HandleLevelTutorial(message, field)
    local name = message:getPublisher()
    local window = GUI:getLayer(Screen:getMainLayerName()):getWidget("TrainWindow")
    if message:is("Train-OK", "press") then
        window:AcceptMessage(Message("Hide"))
    elseif message:is("Train-Skip", "press") then
        window:AcceptMessage(Message("Hide"))
        field:AcceptMessage(Message("TrainSkipPressed"))
    elseif name == "KillMe" then
        Screen:popLayer()
        field:AcceptMessage(Message("TrainWindowKilled"))
    end
end

function ISpyTutorialHandler(message)
    HandleLevelTutorial(message, HiddenLevelField())
end
