-- The screens of the game, and the functions the program calls by name.

-- How many fade layers lie on the screen's stack. The screen asks for it when
-- it saves its layers and gives it back when it restores them.
local fadeScreens = 0

function ResetFadeScreens()
    fadeScreens = 0
end

function GetFadeScreensNumber()
    return fadeScreens
end

function SetFadeScreensNumber(count)
    fadeScreens = count
end

-- The name of the layer on top: the developer overlay shows it, and at the
-- end of a run the program saves the match-3 level of a stage layer on top.
-- While a level's tutorial window lies over the level, the level's layer:
-- its pieces and artefacts tell the level what happens to them.
function getCurrentLayer()
    local name = Screen:getMainLayerName()
    return (LevelUnderTutorial ~= nil and LevelUnderTutorial(name)) or name
end

-- The treasure screen calls this after a purchase; it does not exist yet.
function HavePurchaseTreasure()
end

-- The bonus quest calls this once its crystal has flown away: the quest ends
-- as a match-3 level does.
function BonusCrossFade()
    EndLevel(GUI:getLayer("ISpyBonusField"):getWidget("GameField"))
end

-- Hands a transition or a fade to the kernel. `settings` fills its
-- parameters.
local function Start(kind, settings)
    local parameters = VariableSet()
    settings(parameters)
    kernel:addController(controlFactory:Create(kind, parameters))
end

-- The fade layers take no part in the game's messages.
function FadeLayerHandler(message)
end

-- The match-3 screen's fonts are read the first time a level needs them, so
-- that the menus do not hold them.
local match3FontsRead = false

function ReadMatch3Fonts()
    if not match3FontsRead then
        LoadResource("Match3.xml")
        match3FontsRead = true
    end
end

-- The level the player has reached, opened by the map's "play": a match-3
-- level on the layer of the player's stage over its country (its pictures
-- come up, the field loads the level, the country takes the level's hour
-- and starts the stage's music and its sounds, and the layer goes on top
-- of the map), or the hidden-object level or the bonus quest by its type,
-- or the altar level that a finished campaign left standing.
local levelStage = 1

-- The hour (a fraction of the day) at which each stage's sample level is
-- played; the stages not listed play at noon.
local levelHours = { [1] = "0.42", [2] = "0.8", [7] = "0.93" }

-- The layer of a stage, 1 to 7, and its resource group.
local function StageLayerName(stage)
    return "StageLayer_" .. stage
end

local function StageLayerOf(stage)
    return GUI:getLayer(StageLayerName(stage))
end

local function StageLayer()
    return StageLayerOf(levelStage)
end

-- The stage whose layer holds the level being played, for the levels that
-- other screens open.
function SetLevelStage(stage)
    levelStage = stage
end

local function LevelField()
    return StageLayer():getWidget("GameField")
end

-- A level whose data cannot be played is not opened by its field, which
-- changes nothing of the player's: the game type goes back to what it was
-- (a saved field stays saved), and the player is told on the map.
function LevelRefused(field, gameType)
    if field:QueryState(Message("LevelRefused")):getData() ~= "1" then
        return false
    end
    gameInfo:SetCurrentGameType(gameType)
    field:AcceptMessage(Message("ReleaseResources"))
    ShowLevelRefused()
    return true
end

function ShowLevel()
    if AltarLevelStands() then
        ShowAltarLevel()
        return
    end
    levelStage = math.max(1, math.min(7, gameInfo:getStage()))
    ReadMatch3Fonts()
    if gameInfo:getTypeLevel() == "TYPE_ISPY" then
        ShowHiddenLevel()
        return
    end
    if gameInfo:getTypeLevel() == "TYPE_BONUS" then
        ShowBonusLevel()
        return
    end
    UploadResourceGroup("Match3")
    UploadResourceGroup("Countries")
    UploadResourceGroup(StageLayerName(levelStage))
    local field = LevelField()
    -- A level left by "Menu" (or by closing the game) is still the player's
    -- game: it continues where it stood. Its end sets another game type, so
    -- any other start is a fresh level.
    local gameType = gameInfo:GetCurrentGameType()
    if gameType == "Match3" then
        field:AcceptMessage(Message("LoadGame"))
    else
        gameInfo:SetCurrentGameType("Match3")
    end
    field:AcceptMessage(Message("LoadLevel"))
    if LevelRefused(field, gameType) then
        return
    end
    local background = StageLayer():getWidget("Background")
    background:AcceptMessage(Message("SetTime", levelHours[levelStage] or "0.5"))
    background:AcceptMessage(Message("SoundOn", tostring(levelStage)))
    Screen:pushLayer(StageLayer())
end

-- The stage's music and the country's sounds stop with the level.
local function SilenceLevel()
    StageLayer():getWidget("Background"):AcceptMessage(Message("SoundOff", tostring(levelStage)))
end

-- A lost round costs the life its end announced (the text "YouLoseLife"),
-- never going below none. The field has already recorded the loss and sent the
-- player's game to the map, and it posts "ShowLoseLife" once, so the life
-- is taken once; it is saved at once, so that a game closed now keeps what
-- the screen said.
local function LoseLife()
    gameInfo:setLives(math.max(gameInfo:getLives() - 1, 0))
    gameInfo:SaveGameState()
end

-- The level's "Menu" keeps the level in the player's record, lets the
-- field go and goes back to the map.
local function LeaveLevel()
    local field = LevelField()
    field:AcceptMessage(Message("SaveGame"))
    field:AcceptMessage(Message("ReleaseResources"))
    SilenceLevel()
    Screen:popLayer()
    BackToMap()
end

-- A slide puts every widget of the layer it brings in back to its initial
-- position. Buttons and texts take the place the layer file gives them as
-- that position only when told, so these layers' widgets are told at the
-- start.
local slidingWidgets = {
    Title = { "Panel", "Medallion", "Title", "Greeting", "Play", "Quit", "Progress", "ProgressRound", "Hint",
        "Options", "NewPlayer", "Players", "About", "Movie" },
    About = { "Heading", "Story", "Credits", "Back" },
    Credits = { "Scroll" },
}

-- The title's "Movie" is made only for the game's developers.
local function KeepSlidingPositions()
    for layer, widgets in pairs(slidingWidgets) do
        for _, name in ipairs(widgets) do
            local widget = GUI:getLayer(layer):getWidget(name)
            if widget ~= nil then
                widget:setInitPosition()
            end
        end
    end
end

-- Slides the screen on top away while the layer comes in from the other
-- side: type 1 moves both down, type 2 both up.
local function SlideTo(layer, type)
    Start("CrossSlider", function(v)
        v:setString("Layer", layer)
        v:setInt("Type", type)
    end)
end

-- The screen about the game: the title slid down and away, and "Back" slides
-- it up again. "Credits" flies the rolling credits in over the darkening
-- screen (credits.lua).
function AboutHandler(message)
    if message:getData() ~= "press" then
        return
    end
    local name = message:getPublisher()
    if name == "Back" then
        SlideTo("Title", 2)
    elseif name == "Credits" then
        OpenCredits()
    end
end

-- The title screen, over the main menu behind its "Title" button. "Play"
-- goes back to the menu, "About" slides to the screen about the game; the
-- hint under the buttons blinks a piece of advice when pressed, and goes
-- back when pressed again. The developers' "Movie" opens the movie test.
-- The medallion glows all the time and bursts into sparks when the title
-- shows and whenever the hint is pressed.
local hintBlinking = false
local medallionGlow = nil

-- Effects are placed relative to their widget: 64, 64 is the medallion's
-- centre. An effect is placed first and then reset, so that it starts there.
local function StartOnMedallion(name)
    local effect = GUI:getLayer("Title"):getWidget("Medallion"):AddEffect(name)
    effect.posX = 64
    effect.posY = 64
    effect:Reset()
    return effect
end

local function BurstOnMedallion()
    StartOnMedallion("Sparkle")
end

function TitleHandler(message)
    if message:getData() ~= "press" then
        return
    end
    local name = message:getPublisher()
    if name == "Play" then
        Screen:popLayer()
        gameInfo:SetMenuMode()
    elseif name == "Quit" then
        CloseApplication()
    elseif name == "Options" then
        ShowOptions()
    elseif name == "NewPlayer" then
        ShowNewPlayer()
    elseif name == "Players" then
        ShowPlayers()
    elseif name == "About" then
        SlideTo("About", 1)
    elseif name == "Movie" then
        ShowMovieTest()
    elseif name == "Hint" then
        local hint = GUI:getLayer("Title"):getWidget("Hint")
        if hintBlinking then
            hint:AcceptMessage(Message("ShowNewText", "TitleHint"))
        else
            hint:AcceptMessage(Message("ShowNewBlinkingText", "TitleHintBlink"))
        end
        hintBlinking = not hintBlinking
        BurstOnMedallion()
        ShowTitleTutorial()
    end
end

-- The options show the game state's volumes and window mode when they open;
-- every change takes effect at once, and the game state is saved when the
-- screen closes.
function ShowOptions()
    UploadResourceGroup("Options")
    local layer = GUI:getLayer("Options")
    layer:getWidget("Music"):AcceptMessage(Message("SetPos", tostring(gameInfo:getMusicVolume())))
    layer:getWidget("Sound"):AcceptMessage(Message("SetPos", tostring(gameInfo:getSoundVolume())))
    local fullscreen = "0"
    if gameInfo:getFullscreen() then
        fullscreen = "1"
    end
    layer:getWidget("Fullscreen"):AcceptMessage(Message("SetState", fullscreen))
    Screen:pushLayer(layer)
end

function OptionsHandler(message)
    local name = message:getPublisher()
    if name == "Music" then
        gameInfo:setMusicVolume(message:getIntegerParam())
        Sound:SetMusicVolume(message:getIntegerParam())
    elseif name == "Sound" then
        gameInfo:setSoundVolume(message:getIntegerParam())
        Sound:SetSoundVolume(message:getIntegerParam())
    elseif name == "Fullscreen" and message:getData() == "Change" then
        local box = GUI:getLayer("Options"):getWidget("Fullscreen")
        local on = box:QueryState(Message("GetState")):getData() == "1"
        gameInfo:setFullscreen(on)
        if on then
            SetFullscreenMode()
        else
            SetWindowedMode()
        end
    elseif name == "Screensaver" and message:getData() == "press" then
        ShowSSOptions()
    elseif name == "Close" and message:getData() == "press" then
        gameInfo:SaveGameState()
        Screen:popLayer()
    end
end

-- The screensaver's options show the game state's when they open. OK takes
-- them from the screen, installs or removes the screensaver by them and
-- saves; Cancel puts back what they were.
function ShowSSOptions()
    gameInfo:CopySSOptionsToBuff()
    gameInfo:SetSSOptionsToLayer()
    Screen:pushLayer(GUI:getLayer("SSOptions"))
end

function SSOptionsHandler(message)
    if message:getData() ~= "press" then
        return
    end
    local name = message:getPublisher()
    if name == "Ok" then
        gameInfo:ReadSSOptionsFromLayer()
        gameInfo:UpdateInstallSSInfo()
        gameInfo:SaveGameState()
        Screen:popLayer()
    elseif name == "Cancel" then
        gameInfo:CopySSOptionsFromBuff()
        Screen:popLayer()
    end
end

-- Where the active player stands in the campaign, under the buttons: the
-- country by its name, and under it the round and the journey; a player
-- who has not set out yet has a line of his own.
local function ShowProgress()
    local title = GUI:getLayer("Title")
    local stage = gameInfo:getStage()
    local country = "#TitleProgressNew"
    local round = ""
    if stage >= 1 and stage <= 7 then
        country = "#Country" .. stage
        round = "Round " .. gameInfo:getRound() .. ", journey " .. gameInfo:getCycle()
    end
    title:getWidget("Progress"):AcceptMessage(Message("SetString", country))
    title:getWidget("ProgressRound"):AcceptMessage(Message("SetString", round))
end

-- The players' screen. Its list is filled once from the profiles and kept
-- in step with them; it opens on the active player.
local function PlayerList()
    return GUI:getLayer("Players"):getWidget("Names")
end

-- A new player: the typed name becomes a profile, or selects the profile
-- that has it already, and the game state is saved. An empty name only
-- closes the screen.
function ShowNewPlayer()
    -- The name's groove is the sliders' track.
    UploadResourceGroup("Options")
    local layer = GUI:getLayer("NewPlayer")
    layer:getWidget("Name"):AcceptMessage(Message("Clear"))
    Screen:pushLayer(layer)
end

-- A new player starts with one use of each bonus of the match-3 field
-- (lightning, bomb, swap, time), also as the stock each level starts from.
local function GiveStartingBonuses()
    for bonus = 0, 3 do
        gameInfo:setBonusCount(bonus, 1)
        gameInfo:setBonusBeforeStageCount(bonus, 1)
    end
end

function NewPlayerHandler(message)
    if message:is("Cancel", "press") then
        Screen:popLayer()
        return
    elseif not message:is("Ok", "press") then
        return
    end
    local name = GUI:getLayer("NewPlayer"):getWidget("Name"):QueryState(Message("Text")):getData()
    if name ~= "" then
        local players = gameInfo:getNumberOfPlayers()
        gameInfo:AddNewPlayer(name)
        local made = gameInfo:getNumberOfPlayers() > players
        if made then
            PlayerList():AcceptMessage(Message("Add", name))
        end
        gameInfo:setActivePlayer(name)
        -- A player picked by name keeps the bonuses the game gave and took.
        if made then
            GiveStartingBonuses()
        end
        ShowProgress()
        gameInfo:SaveGameState()
    end
    Screen:popLayer()
end

local function PrepareTitle()
    UploadResourceGroup("Title")
    gameInfo:SetCommonMode()
    if medallionGlow == nil then
        medallionGlow = StartOnMedallion("MedallionGlow")
    end
    BurstOnMedallion()
end

-- The game keeps its progress under a player; a first start has none yet.
-- The new player starts a new game before the first stage, where "New game"
-- plays the intro, whose end brings the player to the first stage. Saving
-- is allowed only once the start-up has ended, so a save asked for here may
-- wait for the one at the end of the run.
local function MakeFirstPlayer()
    if gameInfo:NoPlayers() then
        gameInfo:AddNewPlayer("Player")
        gameInfo:StartNewGame()
        GiveStartingBonuses()
        gameInfo:SaveGameState()
    end
end


local function FillPlayers()
    local list = PlayerList()
    for i = 0, gameInfo:getNumberOfPlayers() - 1 do
        list:AcceptMessage(Message("Add", gameInfo:getPlayerName(i)))
    end
end

-- "Delete" is off while only one player is left: the game keeps its
-- progress under one.
local function ShowWhetherPlayersCanGo()
    local deletable = 0
    if gameInfo:getNumberOfPlayers() > 1 then
        deletable = 1
    end
    GUI:getLayer("Players"):getWidget("Delete"):AcceptMessage(Message("Active", "", deletable))
end

function ShowPlayers()
    PlayerList():AcceptMessage(Message("Set", gameInfo:getName()))
    ShowWhetherPlayersCanGo()
    Screen:pushLayer(GUI:getLayer("Players"))
end

local function SelectedPlayer()
    return PlayerList():QueryState(Message("CurrentItem")):getData()
end

-- The last player stays: the game keeps its progress under one.
local function DeleteSelectedPlayer()
    local player = SelectedPlayer()
    if player == "" or gameInfo:getNumberOfPlayers() < 2 then
        return
    end
    gameInfo:DeletePlayer(player)
    PlayerList():AcceptMessage(Message("Delete", player))
    ShowWhetherPlayersCanGo()
    if player == gameInfo:getName() then
        gameInfo:setActivePlayer(SelectedPlayer())
        ShowProgress()
    end
    gameInfo:SaveGameState()
end

function PlayersHandler(message)
    local name = message:getPublisher()
    local data = message:getData()
    if name == "Names" and data == "DoubleClick" then
        gameInfo:setActivePlayer(SelectedPlayer())
        ShowProgress()
        gameInfo:SaveGameState()
    elseif data ~= "press" then
        return
    elseif name == "Up" then
        PlayerList():AcceptMessage(Message("ScrollUp"))
    elseif name == "Down" then
        PlayerList():AcceptMessage(Message("ScrollDown"))
    elseif name == "Delete" then
        DeleteSelectedPlayer()
    elseif name == "Back" then
        Screen:popLayer()
    end
end

-- The title over the main menu.
function ShowTitle()
    ShowProgress()
    PrepareTitle()
    Screen:pushLayer(GUI:getLayer("Title"))
end

-- The game opens on the loading screen, whose click shows the main menu.
function StartGame()
    KeepSlidingPositions()
    MakeFirstPlayer()
    FillPlayers()
    -- Every sound list, FonSound.xml too.
    Sound:Reload()
    ShowLoadScreen()
    Sound:FadeInTrack("MainMenu", 2.0, true)
end

-- The first screen, once the player has clicked on the loading screen: the
-- main menu in its place.
function OpenFirstScreen()
    Screen:popLayer()
    ShowMainMenu()
end

-- The screensaver shows the stage backgrounds the player has reached and
-- chosen, and the title screen quietly when there is none.
function StartScreensaver()
    KeepSlidingPositions()
    Sound:Reload()
    local first = gameInfo:RunFirstScreensaverBG()
    if first:getPublisher() == "" then
        PrepareTitle()
        Screen:pushLayer(GUI:getLayer("Title"))
        return
    end
    gameInfo:UploadScreensaverBG()
    UploadResourceGroup("Countries")
    -- The countries keep their own clock, and the stages' fields show
    -- nothing; their shared timer switches the backgrounds.
    gameInfo:setPreviewSSMode(true)
    for stage = 1, 7 do
        StageLayerOf(stage):getWidget("GameField"):AcceptMessage(Message("SetPreviewSSMode", "", 1))
    end
    -- Pushing the layer empties the queue of the message the choice posted.
    Screen:pushLayer(GUI:getLayer(first:getData()))
end

-- The next background takes the place of the one shown, whose pictures
-- are released.
function StageLayerHandler(message)
    if message:getPublisher() == "RunNextBackground" then
        gameInfo:UploadScreensaverBG()
        Screen:popLayer()
        Screen:pushLayer(GUI:getLayer(message:getData()))
    elseif message:is("Menu", "press") then
        LeaveLevel()
    elseif message:getPublisher() == "ShutDown" then
        -- A key or a clear move of the mouse: it ends only the screensaver,
        -- for levels are played in these layers too.
        if gameInfo:isScreensaver() then
            CloseApplication()
        end
    elseif message:is("AddBonus", "press") then
        -- An empty bonus slot of a second-campaign level leads to the store.
        ShowStore()
    elseif message:getPublisher() == "ShowStatistics" then
        SilenceLevel()
        local field = LevelField()
        OpenStatistics(function()
            EndLevel(field, false)
        end)
    elseif message:getPublisher() == "ShowLoseLife" then
        SilenceLevel()
        LoseLife()
        EndLevel(LevelField(), true)
    end
end

-- The active player's result goes into the hi-scores, which keep one
-- entry a player, the last entered, and is saved. It is entered at the end
-- of every level of the campaign, won or lost, and when the campaign is
-- won: the game has no end but that, and a player's score never falls (a
-- lost round keeps its points), so the entry is the player's best so far,
-- and its country and round say how far the player has come.
function EnterResult()
    gameInfo:WriteResultToHiScores()
    gameInfo:SaveGameState()
end

-- A level has ended and written its result, and its statistics, if it has
-- any, are closed. Until there is a lose-a-life dialog, the game goes on to
-- the map: after a won level the flag hops to the player's next level,
-- after a lost one it stays.
function EndLevel(field, lost)
    field:AcceptMessage(Message("ReleaseResources"))
    Screen:popLayer()
    ShowProgress()
    -- A level of the campaign sends the player's game to the map; those of
    -- the bonus chests, which pay coins and leave the score as it was, to
    -- the chests.
    if gameInfo:GetCurrentGameType() == "Map" then
        EnterResult()
    end
    if lost then
        BackToMap()
    else
        ReturnToMap()
    end
end
