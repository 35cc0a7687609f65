-- The cutscenes (layer "Mult"): the intro of a new game, the cutscene of
-- each new country reached on the map, and the history screen, where the
-- player picks a country reached so far to watch its cutscene again.

local function MultLayer()
    return GUI:getLayer("Mult")
end

local function MultWidget()
    return MultLayer():getWidget("Mult")
end

local function TellMult(name)
    MultWidget():AcceptMessage(Message(name))
end

-- The screen's pictures; the country's caption is in the match-3 screen's
-- font.
function UploadMultPictures()
    ReadMatch3Fonts()
    UploadResourceGroup("Mult")
end

-- The intro moves the layers it shows under the cutscenes' layer, one at a
-- time: the old menu scene's town, then the map, then the altar level.
local introStages = { MainMenuFonOld = true, Map = true, PrepareAltarLevel = true }

-- The cutscenes' layer on top with that layer, or none, under it instead
-- of the intro's layer that lay there.
local function ShowUnderMult(layerName)
    Screen:removeLayer("Mult")
    while introStages[Screen:getMainLayerName()] do
        Screen:popLayer()
    end
    if layerName ~= nil then
        Screen:pushLayer(GUI:getLayer(layerName))
    end
    Screen:pushLayer(MultLayer())
end

local function StartIntroOn(layerName, widgetName)
    GUI:getLayer(layerName):getWidget(widgetName):AcceptMessage(Message("StartMult"))
end

-- The intro's first stage: the old menu scene's town in its opening.
local function ShowIntroTown()
    for _, group in ipairs({ "MainMenu", "MainMenuOld", "Title" }) do
        UploadResourceGroup(group)
    end
    ShowUnderMult("MainMenuFonOld")
    StartIntroOn("MainMenuFonOld", "MainMenuFonOld")
end

-- The flight over the map, whose crystals fly to their countries.
local function ShowIntroMap()
    PrepareMapScene()
    ShowUnderMult("Map")
    StartIntroOn("Map", "Map")
end

-- The zoom out at the altar, whose seals are pressed one after another.
local function ShowIntroAltar()
    for _, group in ipairs({ "ISpy", "Match3", "AltarLevel" }) do
        UploadResourceGroup(group)
    end
    ShowUnderMult("PrepareAltarLevel")
    StartIntroOn("PrepareAltarLevel", "GameField")
end

-- A new game plays the intro over the main menu; its end brings the player
-- to the first country on the map.
function PlayIntro()
    Sound:FadeOutTrack("MainMenu", 1.0)
    UploadMultPictures()
    ShowIntroTown()
    TellMult("InitMult")
end

local function EndIntroGame()
    TellMult("ReleaseResources")
    ShowUnderMult(nil)
    Screen:removeLayer("Mult")
    gameInfo:setStage(1)
    gameInfo:SaveGameState()
    ShowMap()
end

-- A country finished in the first journey brings the player to a new one,
-- whose cutscene plays over the map once the player is back on it; a
-- player who went to the main menu instead sees it when the map opens.
local cutsceneDue = false

function NoteNewCountry()
    cutsceneDue = gameInfo:getCycle() == 1 and gameInfo:getStage() > 1
end

function PlayDueCutscene()
    if not cutsceneDue or Screen:getMainLayerName() ~= "Map" then
        return
    end
    cutsceneDue = false
    UploadMultPictures()
    Screen:pushLayer(MultLayer())
    TellMult("InitMult")
end

-- The cutscene has ended: the map again, whose music comes back up.
local function EndCountryCutscene()
    TellMult("ReleaseResources")
    Screen:removeLayer("Mult")
    GUI:getLayer("Map"):getWidget("Map"):AcceptMessage(Message("StartMusicController"))
end

-- The history screen: the row of countries over the main menu.
local historyOpen = false

function ShowHistoryScreen()
    UploadMultPictures()
    Screen:pushLayer(MultLayer())
    historyOpen = true
    TellMult("InitHistory")
end

local function LeaveHistoryScreen()
    TellMult("ReleaseResources")
    ShowUnderMult(nil)
    Screen:removeLayer("Mult")
    historyOpen = false
end

-- The intro picked on the history screen has ended: the row again.
local function EndHistoryIntro()
    TellMult("EndIntro")
    if historyOpen then
        ShowUnderMult(nil)
    end
end

-- What the intro asks of the scripts: the god scene's movie, the storm
-- after it, and the layer of each of its stages; and the end of a country's
-- cutscene.
local introSteps = {
    StartIntro = ShowIntroTown,
    GoToThalorn = function()
        TellMult("SceneThalorn")
    end,
    GoFromThalorn = function()
        TellMult("SceneSityStorm")
    end,
    GoToMap = ShowIntroMap,
    GoToMapNoHistory = ShowIntroMap,
    GoToAltar = ShowIntroAltar,
    GoToAltarNoHistory = ShowIntroAltar,
    EndIntroMult = EndIntroGame,
    EndIntro = EndHistoryIntro,
    EndMult = function()
        if not historyOpen then
            EndCountryCutscene()
        end
    end,
}

function MultHandler(message)
    local name = message:getPublisher()
    if message:getData() == "press" then
        if name == "MultBack" then
            LeaveHistoryScreen()
        elseif name == "SkipIntro" then
            TellMult("SkipScene")
        end
    elseif introSteps[name] ~= nil then
        introSteps[name]()
    end
end
