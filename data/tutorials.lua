-- The tutorial windows: each is a layer of its own holding the window
-- "TrainWindow", put over the screen it explains. The window answers with
-- "Train-OK" (a click or Enter), "Train-Skip" (Escape) and, once it has
-- shrunk away after "Hide", "KillMe".

-- The title's tutorial, opened by its advice line.
function ShowTitleTutorial()
    local tutorial = GUI:getLayer("TitleTutorial")
    Screen:pushLayer(tutorial)
    tutorial:getWidget("TrainWindow"):AcceptMessage(Message("Init"))
end

function TitleTutorialHandler(message)
    local name = message:getPublisher()
    if name == "Train-OK" or name == "Train-Skip" then
        GUI:getLayer("TitleTutorial"):getWidget("TrainWindow"):AcceptMessage(Message("Hide"))
    elseif name == "KillMe" then
        Screen:popLayer()
    end
end
