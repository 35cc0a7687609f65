-- The second campaign: the row of bonus boxes, the levels of the box chosen
-- there, and the bonus level chosen in that list, played in the first
-- stage's layer.

local function BoxList()
    return GUI:getLayer("BoxList"):getWidget("BoxList")
end

local function LevelList()
    return GUI:getLayer("LevelList"):getWidget("LevelList")
end

-- The boxes as the player's progress has them, over the map; an opening
-- earned since the last visit plays.
function ShowBoxList()
    UploadResourceGroup("BonusBoxes")
    BoxList():AcceptMessage(Message("Init"))
    BoxList():AcceptMessage(Message("StartAnimation"))
    Screen:pushLayer(GUI:getLayer("BoxList"))
end

function BoxListHandler(message)
    if message:is("Back", "press") then
        Screen:popLayer()
    elseif message:getPublisher() == "Show levels" then
        LevelList():AcceptMessage(Message("Init"))
        Screen:pushLayer(GUI:getLayer("LevelList"))
        LevelList():AcceptMessage(Message("StartBorderEffect"))
    end
end

-- The level chosen in the list takes the place of the list and the boxes
-- over the map, so that its end and its "Menu" come back to the map as the
-- first campaign's levels do. The level pays its coins by the store's
-- lowest price, which the store learns when it reads its offers: it reads
-- them first, for a player who has not opened it yet.
local function ShowBonusLevel()
    GUI:getLayer("Store"):getWidget("Store"):AcceptMessage(Message("Init"))
    ReadMatch3Fonts()
    UploadResourceGroup("Match3")
    UploadResourceGroup("Countries")
    UploadResourceGroup("StageLayer_1")
    SetLevelStage(1)
    local gameType = gameInfo:GetCurrentGameType()
    gameInfo:SetCurrentGameType("BonusMatch3")
    local layer = GUI:getLayer("StageLayer_1")
    layer:getWidget("GameField"):AcceptMessage(Message("LoadLevel"))
    if LevelRefused(layer:getWidget("GameField"), gameType) then
        return
    end
    layer:getWidget("Background"):AcceptMessage(Message("SetTime", "0.5"))
    layer:getWidget("Background"):AcceptMessage(Message("SoundOn", "1"))
    Screen:pushLayer(layer)
end

-- The store, opened from an empty slot of the bonus level, has closed back
-- into the level: the level's slots take the counts the store has left.
function ShowBoughtBonusesInLevel()
    if gameInfo:GetCurrentGameType() == "BonusMatch3" and Screen:getMainLayerName() == "StageLayer_1" then
        GUI:getLayer("StageLayer_1"):getWidget("GameField"):AcceptMessage(Message("UpdateQirBonusesAndMoney"))
    end
end

-- "Start level" comes again at every frame while the choice stands: the
-- first one leaves the list.
function LevelListHandler(message)
    if message:is("Back", "press") then
        LevelList():AcceptMessage(Message("Release"))
        Screen:popLayer()
    elseif message:getPublisher() == "Start level" then
        LevelList():AcceptMessage(Message("Release"))
        Screen:popLayer()
        Screen:removeLayer("BoxList")
        ShowBonusLevel()
    end
end
