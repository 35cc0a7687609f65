-- The shop's screens: the coin store with its confirmation and no-money
-- panels, the treasure's packs of coins, the more-games panel and the
-- extras. Each is put over the screen that opened it and taken away by its
-- "Back".

local function ShopWidget(layer, name)
    return GUI:getLayer(layer):getWidget(name)
end

-- The store reads its offers anew and its bonus panel the counters the
-- player has; the prices are written in the match-3 screen's fonts.
function ShowStore()
    ReadMatch3Fonts()
    UploadResourceGroup("Store")
    -- The board of its dialogs.
    UploadResourceGroup("Options")
    ShopWidget("Store", "BonusPanel"):AcceptMessage(Message("Init"))
    ShopWidget("Store", "Store"):AcceptMessage(Message("Init"))
    Screen:pushLayer(GUI:getLayer("Store"))
end

-- A press on an offer only asks; the store answers "ConfirmPurchase" or
-- "NoMoney", and the purchase waits for the player's word. The
-- confirmation says what the offer pressed gives and costs: its text
-- "ConfirmOffer" and the offer's number.
local pressedOffer = 1

function StoreHandler(message)
    local name = message:getPublisher()
    local store = ShopWidget("Store", "Store")
    if name == "ConfirmPurchase" then
        ShopWidget("StoreConfirm", "Offer"):AcceptMessage(Message("SetText", "ConfirmOffer" .. pressedOffer))
        Screen:pushLayer(GUI:getLayer("StoreConfirm"))
    elseif name == "NoMoney" then
        Screen:pushLayer(GUI:getLayer("StoreNoMoney"))
    elseif message:is("Back", "press") then
        store:AcceptMessage(Message("Reset"))
        Screen:popLayer()
        ShowBoughtBonusesInLevel()
    elseif string.find(name, "StoreOption", 1, true) then
        if message:getData() == "press" then
            pressedOffer = tonumber(string.match(name, "StoreOption(%d+)")) or pressedOffer
        end
        store:AcceptMessage(message)
    end
end

function StoreConfirmHandler(message)
    if message:is("Yes", "press") then
        Screen:popLayer()
        ShopWidget("Store", "Store"):AcceptMessage(Message("BuyBonus"))
    elseif message:is("No", "press") then
        Screen:popLayer()
    end
end

-- Coins that fall short are found in the treasure, over the store.
function StoreNoMoneyHandler(message)
    if message:is("Ok", "press") then
        Screen:popLayer()
    elseif message:is("Treasure", "press") then
        Screen:popLayer()
        ShowTreasure()
    end
end

-- The treasure shows the coins where the store does, beside the same coin;
-- its packs are paid for outside the game, which reports a purchase with
-- "HavePurchase".
function ShowTreasure()
    UploadResourceGroup("Treasure")
    ShopWidget("Treasure", "Treasure"):AcceptMessage(Message("Init"))
    Screen:pushLayer(GUI:getLayer("Treasure"))
end

function TreasureHandler(message)
    if message:is("Back", "press") then
        Screen:popLayer()
    end
end

-- The more-games icons load their pictures while the panel shows and come
-- in when it is up.
function ShowMoreGames()
    UploadResourceGroup("MoreGames")
    local panel = ShopWidget("MoreGames", "MoreGames")
    panel:AcceptMessage(Message("Upload"))
    Screen:pushLayer(GUI:getLayer("MoreGames"))
    panel:AcceptMessage(Message("Appear"))
end

function MoreGamesHandler(message)
    local panel = ShopWidget("MoreGames", "MoreGames")
    if message:is("Back", "press") then
        panel:AcceptMessage(Message("Release"))
        Screen:popLayer()
    elseif message:getData() == "press" then
        panel:AcceptMessage(message)
    end
end

function ShowExtras()
    UploadResourceGroup("Extras")
    Screen:pushLayer(GUI:getLayer("Extras"))
end

-- The screensaver's options, from the extras and from the main menu.
function ShowScreensaverOptions()
    UploadResourceGroup("Options")
    ShowSSOptions()
end

-- The soundtrack and the wallpapers are the panel's; the screensaver's
-- button opens the screensaver's options.
function ExtrasHandler(message)
    local name = message:getPublisher()
    if message:getData() ~= "press" then
        return
    end
    if name == "Back" then
        Screen:popLayer()
    elseif name == "Screensavers" then
        ShowScreensaverOptions()
    else
        ShopWidget("Extras", "Extras"):AcceptMessage(message)
    end
end
