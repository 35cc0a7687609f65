-- The altar screen: the stones of the countries finished so far, opened from
-- the map's "altar" button and, with a new stone falling into its place,
-- when a country has been finished. Its "map" button goes back to the map,
-- its "back" button to the main menu. After the seventh stone the closing
-- credits roll on it, and a click on them, or their end, ends the campaign
-- ("GameWin") with the hi-score table.

local function AltarLayer()
    return GUI:getLayer("Altar")
end

local function Tell(name)
    AltarLayer():getWidget("Altar"):AcceptMessage(Message(name))
end

-- The altar's scene is the main menu's sea floor; its paper and rolls are
-- the bonus quest's, its tutorial windows and arrow the title's, the
-- closing credits the credits' scroll.
local function UploadAltarPictures()
    for _, group in ipairs({ "MainMenu", "ISpy", "Title", "Credits" }) do
        UploadResourceGroup(group)
    end
end

local function PushAltar(message)
    UploadAltarPictures()
    Screen:pushLayer(AltarLayer())
    Tell(message)
end

-- The altar as the player's progress has left it.
function ShowAltar()
    PushAltar("Init")
end

-- A country has been finished: its stone falls onto the altar.
function ShowAltarNewStone()
    NoteNewCountry()
    PushAltar("NewArtefact")
end

local function LeaveAltar()
    Tell("HideTrainWindowOnMap")
    Tell("ReleaseResources")
    Screen:popLayer()
end

-- The altar lies over the map, which goes back to the main menu under both
-- as its own "menu" does.
local function BackToMenu()
    LeaveAltar()
    if Screen:getMainLayerName() == "Map" then
        MapHandler(Message("menu", "press"))
    end
end

-- The campaign is won: the player's result goes into the hi-scores, and
-- the table shows over the main menu, whose OK leaves the player on the
-- menu. The end of the story waits on the map,
-- where the next journey begins.
local function WinTheGame()
    -- Once: a second click, or the scroll's next frame, finds the altar
    -- gone.
    if Screen:getMainLayerName() ~= "Altar" then
        return
    end
    gameInfo:setNeedShowFinalTextOnMap(true)
    EnterResult()
    BackToMenu()
    ShowHiScores()
end

function AltarHandler(message)
    local name = message:getPublisher()
    if name == "GameWin" then
        WinTheGame()
    elseif name == "Exit" then
        -- The closing credits have rolled to their end (their scroll says so
        -- at every frame from then on): the campaign ends as a click on
        -- them ends it, rather than leaving an empty scroll up.
        WinTheGame()
    elseif message:getData() ~= "press" then
        return
    elseif name == "map" then
        LeaveAltar()
        PlayDueCutscene()
    elseif name == "back" then
        BackToMenu()
    end
end

-- The buttons of the altar, whose presses its handler acts on.
local altarButtons = { map = true, back = true }

-- The altar's tutorial windows close on a click once they have stood their
-- moment. Once the window that sends the player on has closed, the altar
-- waits a little and then points at its "map" button with the second
-- window. A press on the altar's buttons through a window acts at once.
local function AltarTutorialHandler(layer, message, closed)
    if PassPressUnderTrainLayer(layer, message, altarButtons, AltarHandler) then
        return
    end
    local name = message:getPublisher()
    if name == "Train-OK" or name == "Train-Skip" then
        GUI:getLayer(layer):getWidget("TrainWindow"):AcceptMessage(Message("Hide"))
    elseif name == "KillMe" then
        Screen:popLayer()
        if closed then
            closed()
        end
    end
end

function AltarContinueHandler(message)
    AltarTutorialHandler("Adventure-continue", message, function()
        Tell("HideTrainWindow")
    end)
end

function AltarMapButtonHandler(message)
    AltarTutorialHandler("AltarMapButton", message, nil)
end
