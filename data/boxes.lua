-- The second campaign: the row of bonus boxes, the levels of the box chosen
-- there, and the bonus level chosen in that list, played in the first
-- stage's layer.

local function BoxList()
    return GUI:getLayer("BoxList"):getWidget("BoxList")
end

local function LevelList()
    return GUI:getLayer("LevelList"):getWidget("LevelList")
end

-- The player's place in the chests (the chest and the level in it) is that
-- of the last bonus level started, and is saved with the player. The row
-- of chests and the list of levels set it as the player looks through them;
-- it is put back after each, so that it changes only when a level starts,
-- and a level left by "Menu", or by closing the game, is known as the one
-- whose field the player's record keeps, also after looking round the
-- chests.
local keptPlace = nil

local function KeepBonusPlace()
    keptPlace = { gameInfo:getBonusStage(), gameInfo:getBonusLevel() }
end

local function PutBackBonusPlace()
    gameInfo:SetBonusLevel(keptPlace[1], keptPlace[2])
end

-- The boxes as the player's progress has them, over the map; an opening
-- earned since the last visit plays.
function ShowBoxList()
    UploadResourceGroup("BonusBoxes")
    KeepBonusPlace()
    BoxList():AcceptMessage(Message("Init"))
    PutBackBonusPlace()
    BoxList():AcceptMessage(Message("StartAnimation"))
    Screen:pushLayer(GUI:getLayer("BoxList"))
end

function BoxListHandler(message)
    if message:is("Back", "press") then
        Screen:popLayer()
    elseif message:getPublisher() == "Show levels" then
        -- The list shows the chest that the press chose.
        LevelList():AcceptMessage(Message("Init"))
        PutBackBonusPlace()
        Screen:pushLayer(GUI:getLayer("LevelList"))
        LevelList():AcceptMessage(Message("StartBorderEffect"))
    end
end

-- The level chosen in the list takes the place of the list and the boxes
-- over the map, so that its end and its "Menu" come back to the map as the
-- first campaign's levels do. The level pays its coins by the store's
-- lowest price, which the store learns when it reads its offers: it reads
-- them first, for a player who has not opened it yet.
-- A bonus level left by "Menu" or by closing the game keeps its game type,
-- with which the player's record keeps its field: chosen again, it
-- continues where it stood. Any other level chosen starts afresh, and the
-- field kept goes with the next level left.
local function ShowBonusLevel(chosen)
    GUI:getLayer("Store"):getWidget("Store"):AcceptMessage(Message("Init"))
    ReadMatch3Fonts()
    UploadResourceGroup("Match3")
    UploadResourceGroup("Countries")
    UploadResourceGroup("StageLayer_1")
    SetLevelStage(1)
    local gameType = gameInfo:GetCurrentGameType()
    local standing = gameType == "BonusMatch3" and keptPlace ~= nil and chosen[1] == keptPlace[1]
        and chosen[2] == keptPlace[2]
    gameInfo:SetCurrentGameType("BonusMatch3")
    local layer = GUI:getLayer("StageLayer_1")
    if standing then
        layer:getWidget("GameField"):AcceptMessage(Message("LoadGame"))
    end
    layer:getWidget("GameField"):AcceptMessage(Message("LoadLevel"))
    if LevelRefused(layer:getWidget("GameField"), gameType) then
        -- Nothing started: the place stays that of the field kept.
        PutBackBonusPlace()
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
        -- The press chose the level: the player's place is now its own.
        local chosen = { gameInfo:getBonusStage(), gameInfo:getBonusLevel() }
        LevelList():AcceptMessage(Message("Release"))
        Screen:popLayer()
        Screen:removeLayer("BoxList")
        ShowBonusLevel(chosen)
    end
end
