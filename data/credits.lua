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

-- A history page shows over the screen it is opened from, on a desk that
-- hides that screen: the story before a new game ("History") or its end
-- once the journey is over ("EndHistory"). Its button shows once the reader
-- nears the end of the page, and leaves it for what follows.
local historyPage = nil
local afterHistory = nil

local function HistoryButton(show)
    local button = GUI:getLayer(historyPage):getWidget("Continue")
    local alpha = 0
    local active = 0
    if show then
        alpha = 255
        active = 1
    end
    button:setColor(Color(255, 255, 255, alpha))
    button:AcceptMessage(Message("Active", "", active))
end

function OpenHistory(page, after)
    -- The paper and the page's arrows; the desk it lies on, its button and
    -- its pictures.
    UploadResourceGroup("Credits")
    UploadResourceGroup("History")
    historyPage = page
    afterHistory = after
    HistoryButton(false)
    Screen:pushLayer(GUI:getLayer(page))
    GUI:getLayer(page):getWidget("Scroll"):AcceptMessage(Message("Reset"))
end

function HistoryHandler(message)
    if historyPage == nil then
        return
    end
    if message:getPublisher() == "ShowButton" then
        HistoryButton(true)
    elseif message:is("Continue", "press") then
        local after = afterHistory
        historyPage = nil
        afterHistory = nil
        Screen:popLayer()
        if after ~= nil then
            after()
        end
    end
end
