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

-- A window lets presses through to the buttons of the screen under it, but
-- what a button says comes to the window's layer, which stands on top: the
-- window goes at once and the screen's handler acts on the press as it does
-- without a window, so that one click on the button a window points at does
-- what the button does. True when the press was passed on.
function PassPressUnderTrainLayer(layerName, message, buttons, handler)
    if message:getData() ~= "press" or not buttons[message:getPublisher()]
        or Screen:getMainLayerName() ~= layerName then
        return false
    end
    Screen:popLayer()
    handler(message)
    return true
end

-- The title's tutorial, opened by its advice line.
function ShowTitleTutorial()
    ShowTrainLayer("TitleTutorial")
end

function TitleTutorialHandler(message)
    CloseTrainLayerOn("TitleTutorial", message)
end
