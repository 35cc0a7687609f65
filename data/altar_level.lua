-- The altar level and its tutorial windows. The level is the widget
-- "GameField" of the layer "PrepareAltarLevel", over the altar screen it
-- embeds; each tutorial window is a layer of its own over it.
--
-- It closes the campaign: the end of the seventh country opens it over the
-- map instead of the altar screen, and its game type stands until it ends,
-- so that the map's "play" opens it again after "Menu". Its end lets the
-- seventh stone fall onto the altar screen, where the final credits roll.

local function AltarLevelField()
    return GUI:getLayer("PrepareAltarLevel"):getWidget("GameField")
end

-- The level's own pictures, and those of the altar screen it draws around
-- its scene: the sea floor, the panel's paper and rolls, the windows.
local function UploadAltarLevelPictures()
    for _, group in ipairs({ "AltarLevel", "MainMenu", "Title", "Credits" }) do
        UploadResourceGroup(group)
    end
end

-- Opens the altar level under the game type that reopens it.
function ShowAltarLevel()
    UploadAltarLevelPictures()
    OpenSceneLevel("PrepareAltarLevel", "PrepareAltarLevel")
end

-- The player stands at the altar level: a finished campaign waits for it.
function AltarLevelStands()
    return gameInfo:GetCurrentGameType() == "PrepareAltarLevel"
end

-- "Menu" (the panel's button or Esc) goes back to the map; the slots
-- filled stay so, and the level goes on where it stood when "play" opens it
-- again. Its end leaves the player on the map, with the altar over it where
-- the seventh stone falls. While the layer only shows the intro's seals,
-- the intro owns it.
function AltarLevelHandler(message)
    if not AltarLevelStands() then
        return
    end
    if message:is("MenuButton", "press") then
        Screen:popLayer()
        BackToMap()
    elseif message:getPublisher() == "KillMe" then
        Screen:popLayer()
        gameInfo:SetCurrentGameType("Map")
        gameInfo:SaveGameState()
        if Screen:getMainLayerName() ~= "Map" then
            ShowMap()
        end
        ShowAltarNewStone()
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
