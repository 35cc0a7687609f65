-- The cutscenes (layer "Mult"): the history screen, where the player picks
-- a country reached so far to watch its cutscene again, and its buttons.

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

-- The history screen: the row of countries over the map without a cutscene.
function ShowHistoryScreen()
    UploadMultPictures()
    Screen:pushLayer(MultLayer())
    TellMult("InitHistory")
end

local function LeaveHistoryScreen()
    TellMult("ReleaseResources")
    Screen:popLayer()
end

-- The intro's steps come back to the widget: the god scene's movie, the
-- storm after it, and its end, which puts the layers it moved back.
local introAnswers = {
    GoToThalorn = "SceneThalorn",
    GoFromThalorn = "SceneSityStorm",
    EndIntro = "EndIntro",
}

function MultHandler(message)
    local name = message:getPublisher()
    if message:getData() == "press" then
        if name == "MultBack" then
            LeaveHistoryScreen()
        elseif name == "SkipIntro" then
            TellMult("SkipScene")
        end
    elseif introAnswers[name] ~= nil then
        TellMult(introAnswers[name])
    end
end
