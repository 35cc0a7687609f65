-- The altar level and its tutorial windows. The level is the widget
-- "GameField" of the layer "PrepareAltarLevel", over the altar screen it
-- embeds; each tutorial window is a layer of its own over it. The road to
-- the level, and what follows its "KillMe" and its menu button, belong to
-- the screens that open it.

local function AltarLevelField()
    return GUI:getLayer("PrepareAltarLevel"):getWidget("GameField")
end

-- Opens the altar level under the game type that reopens it.
function ShowAltarLevel()
    OpenSceneLevel("PrepareAltarLevel", "PrepareAltarLevel")
end

-- Until the screens that open the level answer them, "Menu" and the end of
-- the level let it go back to the screen under it; the slots filled stay
-- so, and the level goes on where it stood when it is opened again.
function AltarLevelHandler(message)
    if message:is("MenuButton", "press") or message:getPublisher() == "KillMe" then
        Screen:popLayer()
    end
end

local altarTutorials = {
    ["Train-Prepare-Hello"] = true,
    ["Train-Prepare-Items"] = true,
    ["Train-Prepare-Slots"] = true,
    ["Train-Prepare-Drag"] = true,
    ["Train-Prepare-Use"] = true,
    ["Train-Prepare-Finish"] = true,
    ["Train-you-win"] = true,
}

-- The altar level under its windows is the current layer too.
local levelUnderOtherTutorial = LevelUnderTutorial

function LevelUnderTutorial(layerName)
    if altarTutorials[layerName] then
        return "PrepareAltarLevel"
    end
    return levelUnderOtherTutorial(layerName)
end

function AltarTutorialHandler(message)
    HandleLevelTutorial(message, AltarLevelField())
end
