-- The main menu over its sea scene. "ButtonAltar" slides the menu's frame
-- away and sends the scene down to the altar; the altar's "AltarBack" sends
-- it up again, and near the surface the scene itself slides the menu back.

local function MenuLayer()
    return GUI:getLayer("MyMainMenu")
end

-- The menu names the player's country and round and chooses its tip, and
-- tells the scene which stones lie on the altar.
function InitMainMenu()
    MenuLayer():getWidget("MyMainMenu"):AcceptMessage(Message("InitMainMenu"))
end

-- The scene under the menu, from the start of the game on.
function ShowMainMenu()
    UploadResourceGroup("MainMenu")
    -- The tips' frame and their arrow.
    UploadResourceGroup("Title")
    gameInfo:SetMenuMode()
    Screen:pushLayer(GUI:getLayer("MainMenuFon"))
    Screen:pushLayer(MenuLayer())
    InitMainMenu()
end

local function DiveToAltar()
    local parameters = VariableSet()
    parameters:setString("Layer1", "MyMainMenu")
    parameters:setString("NeedPopLayer", "true")
    kernel:addController(controlFactory:Create("MenuPopSlider", parameters))
end

function MyMainMenuHandler(message)
    if message:getData() ~= "press" then
        return
    end
    local name = message:getPublisher()
    if name == "NewGame" then
        -- A player who has not begun the journey watches the intro first,
        -- after the page of the story the first time.
        if gameInfo:getStage() ~= 0 then
            ShowMap()
        elseif gameInfo:getViewHistory() then
            PlayIntro()
        else
            OpenHistory("History", function()
                gameInfo:setViewHistory(true)
                gameInfo:SaveGameState()
                PlayIntro()
            end)
        end
    elseif name == "Options" then
        ShowOptions()
    elseif name == "Quit" then
        CloseApplication()
    elseif name == "ButtonProfile" then
        ShowPlayers()
    elseif name == "ButtonAltar" then
        DiveToAltar()
    elseif name == "Title" then
        ShowTitle()
    elseif name == "Credits" then
        OpenCredits()
    elseif name == "History" then
        ShowHistoryScreen()
    elseif name == "HiScores" then
        ShowHiScores()
    elseif name == "Extras" then
        ShowExtras()
    elseif name == "Screensaver" then
        ShowScreensaverOptions()
    elseif name == "moregames" then
        ShowMoreGames()
    end
end

function MainMenuFonHandler(message)
    if message:is("AltarBack", "press") then
        GUI:getLayer("MainMenuFon"):getWidget("MainMenuFon"):AcceptMessage(Message("NaDno"))
    end
end
