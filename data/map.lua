-- The country map between the levels. It shows the player's progress: the
-- flag on the point of the last finished level, hopping to the next one
-- after a level while the level's artefacts fly into the panel.

local function MapLayer()
    return GUI:getLayer("Map")
end

local function MapWidget()
    return MapLayer():getWidget("Map")
end

-- The map's pictures; its paper and rolls are the bonus quest's and the
-- menu scenes', its tip and arrow the title's, its frame's tiles the
-- match-3 field's.
local function UploadMapPictures()
    for _, group in ipairs({ "Map", "ISpy", "MainMenu", "Title", "Match3" }) do
        UploadResourceGroup(group)
    end
end

-- The map shows the country's panel and the player's place in it. A bonus
-- level left by "Menu", or by closing the game, keeps the chests' game type
-- until it is played on or another level starts, for the player's record
-- keeps its field under that type alone; the map is told everything as in
-- the campaign, where that type would have its panel show the chest's
-- artefacts.
local function Tell(name)
    local gameType = gameInfo:GetCurrentGameType()
    if gameType == "BonusMatch3" then
        gameInfo:SetCurrentGameType("Map")
    end
    MapWidget():AcceptMessage(Message(name))
    if gameType == "BonusMatch3" then
        gameInfo:SetCurrentGameType(gameType)
    end
end

-- The stage and cycle the map showed last: a level's end that finds the
-- player further on has finished a country.
local shownStage = nil
local shownCycle = nil

-- Prepares the map for the player's place: the flag stands where the
-- player is, or, after a level, hops there from where it stood.
local function PrepareMap(hop)
    shownStage = gameInfo:getStage()
    shownCycle = gameInfo:getCycle()
    -- The country's name is in the match-3 screen's font.
    ReadMatch3Fonts()
    UploadMapPictures()
    if hop then
        Tell("SetMoveFlag")
    end
    Tell("SetFlag")
    Tell("InitLevel")
    if hop then
        Tell("MoveFlag")
    end
    Sound:FadeInTrack("Map", 2.0, true)
    Tell("StartMusicController")
end

-- The map's pictures and countries without its music, for the intro's
-- flight over it. The flight shows no level of the player's, so the map is
-- not told one: making the map ready for a level counts the level's
-- artefacts, which puts a player who has not begun the journey on the
-- first country. Only a new game's intro brings the player there, at its
-- end; the one replayed from the history leaves the player where they
-- stood.
function PrepareMapScene()
    ReadMatch3Fonts()
    UploadMapPictures()
    Tell("SetFlag")
end

-- After a journey's end: the end of the story over the map, and then the
-- new journey, whose run over the points and notice the map shows before
-- its window says what has changed.
local function ShowJourneyEnd()
    OpenHistory("EndHistory", function()
        gameInfo:setNeedShowFinalTextOnMap(false)
        gameInfo:SaveGameState()
        Tell("NewCycle")
    end)
end

-- Puts the map on top of the screen with the flag on the player's point.
function ShowMap()
    PrepareMap(false)
    Screen:pushLayer(MapLayer())
    if gameInfo:isNeedShowFinalTextOnMap() then
        ShowJourneyEnd()
    else
        PlayDueCutscene()
    end
end

-- Back on the map from a level left or lost: the flag stays where it
-- stands, and the map's music comes back. The level let go of the
-- artefacts' pictures, which the map's panel shows too, so the map is made
-- ready again as from the main menu. A level opened elsewhere puts the map
-- on top.
function BackToMap()
    if Screen:getMainLayerName() ~= "Map" then
        ShowMap()
    else
        PrepareMap(false)
    end
end

-- A level has ended: back to the map, over which the level was played, and
-- the flag hops to the next level while the level's artefacts fly into the
-- panel. A level opened elsewhere puts the map on top first, with the flag
-- standing where the player is now.
function ReturnToMap()
    local campaignDone = shownCycle ~= nil and gameInfo:getCycle() > shownCycle
    local finished = campaignDone or (shownStage ~= nil and gameInfo:getStage() > shownStage)
    if Screen:getMainLayerName() ~= "Map" then
        Screen:pushLayer(MapLayer())
        Tell("SetFlag")
    end
    PrepareMap(true)
    -- A country finished: the altar comes over the map, where the
    -- country's stone falls into its place. The seventh closes the
    -- campaign: the altar level comes first, and its end brings the stone.
    if campaignDone then
        ShowAltarLevel()
    elseif finished then
        ShowAltarNewStone()
    end
end

-- "menu": back to the main menu under the map, which names the player's
-- place again.
local function LeaveMap()
    Tell("ReleaseResources")
    Screen:popLayer()
    InitMainMenu()
    Sound:FadeInTrack("MainMenu", 2.0, true)
end

-- The map's buttons, whose presses its handler acts on.
local mapButtons = { play = true, menu = true, store = true, altar = true, quest = true, help = true }

function MapHandler(message)
    if message:getData() ~= "press" then
        return
    end
    local name = message:getPublisher()
    if name == "play" then
        -- The next level is played over the map; its end comes back here.
        ShowLevel()
    elseif name == "menu" then
        LeaveMap()
    elseif name == "store" then
        ShowStore()
    elseif name == "altar" then
        Tell("PressAltar")
        ShowAltar()
    elseif name == "quest" then
        -- The second campaign: the row of bonus boxes over the map. The
        -- altar level that closes a journey waits under the game type a
        -- bonus level would take over: it comes first.
        if AltarLevelStands() then
            ShowTrainLayer("MapAltarWaits")
        else
            ShowBoxList()
        end
    elseif name == "help" then
        ShowHelp()
    end
end

-- A level the field would not open: the player is told over the map and
-- stays there, the game as it stood.
function ShowLevelRefused()
    ShowTrainLayer("MapLevelRefused")
end

function MapLevelRefusedHandler(message)
    CloseTrainLayerOn("MapLevelRefused", message)
end

-- The notice points at "play": one press on it opens the altar level that
-- waits, and the map's other buttons act through the notice alike.
function MapAltarWaitsHandler(message)
    if not PassPressUnderTrainLayer("MapAltarWaits", message, mapButtons, MapHandler) then
        CloseTrainLayerOn("MapAltarWaits", message)
    end
end

-- The new journey's notice closes on its button and stops the map's pulse.
-- The new journey's run brought the mists back over every country; the
-- first, where the flag stands, opens again as a new game's does.
function MapTutorialHandler(message)
    local name = message:getPublisher()
    if name == "Train-OK" or name == "Train-Skip" then
        GUI:getLayer("MapNewCycle"):getWidget("TrainWindow"):AcceptMessage(Message("Hide"))
    elseif name == "KillMe" then
        Screen:popLayer()
        Tell("HideNewCycle")
        Tell("SetFlag")
        Tell("InitLevel")
    end
end
