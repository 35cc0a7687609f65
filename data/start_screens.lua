-- The screens around the game itself: the splashes and the loading picture
-- of the start-up, and the hi-score table.

-- The loading picture takes over from the start-up's progress frames and
-- asks for a click.
function ShowLoadScreen()
    local layer = GUI:getLayer("LoadScreen")
    loadScreenLeft = false
    Screen:pushLayer(layer)
    layer:getWidget("LoadScreen"):AcceptMessage(Message("SetMode", "1"))
end

-- The first click opens the first screen; the clicks after it, until the
-- loading picture has gone, are dropped.
function LoadScreenHandler(message)
    if message:getPublisher() == "Start" and not loadScreenLeft then
        loadScreenLeft = true
        OpenFirstScreen()
    end
end

-- The splashes post nothing: their clicks only shorten a picture.
function SplashesHandler(message)
end

-- The hi-score table fades its rows in each time it opens; OK closes it.
function ShowHiScores()
    UploadResourceGroup("HiScores")
    local layer = GUI:getLayer("HiScores")
    Screen:pushLayer(layer)
    layer:getWidget("HiScores"):AcceptMessage(Message("Start"))
end

function HiScoresHandler(message)
    if message:getPublisher() == "Ok" and message:getData() == "press" then
        GUI:getLayer("HiScores"):getWidget("HiScores"):AcceptMessage(Message("Clear"))
        Screen:popLayer()
        ReleaseResourceGroup("HiScores")
    end
end
