-- The bonus quest and its tutorial windows. The quest is the widget
-- "GameField" of the layer "ISpyBonusField"; its scene brings its own
-- background. Each tutorial window is a layer of its own over the quest.

local function BonusField()
    return GUI:getLayer("ISpyBonusField"):getWidget("GameField")
end

-- The quest the player has reached, whose statistics start with it. A quest
-- the player left, by "Menu" or by closing the game, is still the player's
-- game until its end sets another game type: it goes on where it stood, with
-- the counters of its round, which the player's record keeps (its results,
-- shown again, read what they read at its end).
function ShowBonusLevel()
    if gameInfo:GetCurrentGameType() ~= "Bonus" then
        gameInfo:InitBonus()
    end
    OpenSceneLevel("Bonus", "ISpyBonusField")
end

-- "Menu" lets the quest go and goes back to the screen under it; the
-- artefacts placed and the pieces found stay so, and the quest goes on
-- where it stood when it is opened again. The quest's statistics show over
-- it; their OK lets its crystal fly away, after which the quest ends.
function ISpyBonusHandler(message)
    local name = message:getPublisher()
    if message:is("MenuButton", "press") then
        BonusField():AcceptMessage(Message("ReleaseResources"))
        Screen:popLayer()
        BackToMap()
    elseif message:is("HintButton", "press") then
        BonusField():AcceptMessage(Message("ShowHint"))
    elseif name == "ShowStatistics" then
        OpenStatistics(function()
            BonusField():AcceptMessage(Message("Statistics finished"))
        end)
    end
end

local bonusTutorials = {
    ["Welcome-Bonus"] = true,
    ["Train-Bonus-Hello"] = true,
    ["Train-Bonus-Items"] = true,
    ["Train-Bonus-Drag"] = true,
    ["Train-Bonus-Use"] = true,
    ["Train-Bonus-Hint-Exists"] = true,
    ["Train-Bonus-AfterArtefactBroken"] = true,
}

-- The quest under its windows is the current layer too.
local levelUnderHiddenTutorial = LevelUnderTutorial

function LevelUnderTutorial(layerName)
    if bonusTutorials[layerName] then
        return "ISpyBonusField"
    end
    return levelUnderHiddenTutorial(layerName)
end

function BonusTutorialHandler(message)
    HandleLevelTutorial(message, BonusField())
end
