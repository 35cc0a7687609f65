-- The screens around the game itself: the splashes and the loading picture
-- of the start-up, the hi-score table and the help screen.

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

-- The help screen opens on its first page; its demonstrations draw pictures
-- of the match-3 and hidden-object screens too, whose groups come with it.
-- Those two stay when the help closes: the map it opens over shows them
-- (its paper, its frame's tiles), and only the help's own pictures go.
local helpGroups = { "Help", "Match3", "ISpy" }

function ShowHelp()
    for _, group in ipairs(helpGroups) do
        UploadResourceGroup(group)
    end
    local help = GUI:getLayer("Help"):getWidget("Help")
    help:AcceptMessage(Message("Init"))
    help:AcceptMessage(Message("Set1"))
    Screen:pushLayer(GUI:getLayer("Help"))
end

-- Its arrows turn the pages: their presses go back to the screen.
function HelpHandler(message)
    local help = GUI:getLayer("Help"):getWidget("Help")
    if message:getPublisher() == "Back" and message:getData() == "press" then
        help:AcceptMessage(Message("Release"))
        Screen:popLayer()
        ReleaseResourceGroup("Help")
    elseif message:getPublisher() == "Right" or message:getPublisher() == "Left" then
        help:AcceptMessage(message)
    end
end
