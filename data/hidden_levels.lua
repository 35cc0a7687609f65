-- The hidden-object level and its tutorial windows. The level is the widget
-- "GameField" of the layer "ISpyFieldControl"; its scene brings its own
-- background. Each tutorial window is a layer of its own over the level.

local function HiddenLevelField()
    return GUI:getLayer("ISpyFieldControl"):getWidget("GameField")
end

-- The level the player has reached: its controls' pictures come up, the
-- hidden-object statistics start, the layer goes on top and the field
-- builds the level from the level list's file.
function ShowHiddenLevel()
    UploadResourceGroup("ISpy")
    -- The side panel's second picture on the first stage.
    UploadResourceGroup("Match3")
    gameInfo:SetCurrentGameType("ISpy")
    gameInfo:InitISpy()
    Screen:pushLayer(GUI:getLayer("ISpyFieldControl"))
    HiddenLevelField():AcceptMessage(Message("InitLevel"))
end

-- "Menu" lets the level go and goes back to the screen under it; the
-- pieces found so far stay found, so the level goes on where it stood when
-- it is opened again.
function ISpyFieldHandler(message)
    local name = message:getPublisher()
    if message:is("MenuButton", "press") then
        HiddenLevelField():AcceptMessage(Message("ReleaseResources"))
        Screen:popLayer()
    elseif message:is("HintButton", "press") then
        HiddenLevelField():AcceptMessage(Message("ShowHint"))
    elseif name == "ShowStatistics" then
        EndLevel(HiddenLevelField())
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

function ISpyTutorialHandler(message)
    local name = message:getPublisher()
    local window = GUI:getLayer(Screen:getMainLayerName()):getWidget("TrainWindow")
    if message:is("Train-OK", "press") then
        window:AcceptMessage(Message("Hide"))
    elseif message:is("Train-Skip", "press") then
        window:AcceptMessage(Message("Hide"))
        HiddenLevelField():AcceptMessage(Message("TrainSkipPressed"))
    elseif name == "KillMe" then
        Screen:popLayer()
        HiddenLevelField():AcceptMessage(Message("TrainWindowKilled"))
    end
end
