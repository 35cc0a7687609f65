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

local function Tell(name)
    MapWidget():AcceptMessage(Message(name))
end

-- Prepares the map for the player's place: the flag stands where the
-- player is, or, after a level, hops there from where it stood.
local function PrepareMap(hop)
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
    Tell("StartMusicController")
end

-- Puts the map on top of the screen with the flag on the player's point.
function ShowMap()
    PrepareMap(false)
    Screen:pushLayer(MapLayer())
end

-- A level has ended: back to the map, over which the level was played (or
-- onto it), and the flag hops to the next level.
function ReturnToMap()
    if Screen:getMainLayerName() ~= "Map" then
        Screen:pushLayer(MapLayer())
    end
    PrepareMap(true)
end

local function LeaveMap()
    Tell("ReleaseResources")
    Screen:popLayer()
end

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
    end
end

-- The new journey's notice closes on its button and stops the map's pulse.
function MapTutorialHandler(message)
    local name = message:getPublisher()
    if name == "Train-OK" or name == "Train-Skip" then
        GUI:getLayer("MapNewCycle"):getWidget("TrainWindow"):AcceptMessage(Message("Hide"))
    elseif name == "KillMe" then
        Screen:popLayer()
        Tell("HideNewCycle")
    end
end
