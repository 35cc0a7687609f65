-- The paper scroll of the credits and of the history pages. The credits fly
-- in over the darkened screen they are opened from and roll by themselves;
-- a click, or their end, flies them out again. The scroll posts "Exit" at
-- every frame once it has rolled to its end, so the way out is taken once.
local creditsLeaving = false

-- Flies the credits in ("FadePushSlider") or out ("FadePopSlider") over the
-- fade layer "Cross4".
local function FlyCredits(kind)
    local parameters = VariableSet()
    if kind == "FadePushSlider" then
        parameters:setString("Layer", "Credits")
    end
    parameters:setString("fadeLayer", "Cross4")
    parameters:setInt("Type", 1)
    kernel:addController(controlFactory:Create(kind, parameters))
end

function OpenCredits()
    UploadResourceGroup("Credits")
    creditsLeaving = false
    GUI:getLayer("Credits"):getWidget("Scroll"):AcceptMessage(Message("Reset"))
    FlyCredits("FadePushSlider")
end

function CreditsHandler(message)
    if message:getPublisher() == "Exit" and not creditsLeaving then
        creditsLeaving = true
        FlyCredits("FadePopSlider")
    end
end

-- A history page shows over the screen it is opened from; a click leaves it.
local historyLeaving = false

function OpenHistory()
    UploadResourceGroup("Credits")
    historyLeaving = false
    Screen:pushLayer(GUI:getLayer("History"))
    GUI:getLayer("History"):getWidget("Scroll"):AcceptMessage(Message("Reset"))
end

function HistoryHandler(message)
    if message:getPublisher() == "Exit" and not historyLeaving then
        historyLeaving = true
        Screen:popLayer()
    end
end
