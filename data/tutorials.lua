-- The tutorial windows: each is a layer of its own holding the window
-- "TrainWindow", put over the screen it explains. The window answers with
-- "Train-OK" (a click or Enter), "Train-Skip" (Escape) and, once it has
-- shrunk away after "Hide", "KillMe".

-- Puts the window's layer over the screen and lets the window grow in.
function ShowTrainLayer(layerName)
    local tutorial = GUI:getLayer(layerName)
    Screen:pushLayer(tutorial)
    tutorial:getWidget("TrainWindow"):AcceptMessage(Message("Init"))
end

-- The window's answer hides it, and its layer goes once it has shrunk away.
function CloseTrainLayerOn(layerName, message)
    local name = message:getPublisher()
    if name == "Train-OK" or name == "Train-Skip" then
        GUI:getLayer(layerName):getWidget("TrainWindow"):AcceptMessage(Message("Hide"))
    elseif name == "KillMe" then
        Screen:popLayer()
    end
end

-- The title's tutorial, opened by its advice line.
function ShowTitleTutorial()
    ShowTrainLayer("TitleTutorial")
end

function TitleTutorialHandler(message)
    CloseTrainLayerOn("TitleTutorial", message)
end
