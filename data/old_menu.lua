-- The old menu scene, the stage of the intro. The intro shows it; until then
-- nothing on the player's road opens it. Its pictures are uploaded when it is
-- shown.
function ShowOldMenuScene()
    UploadResourceGroup("MainMenu")
    UploadResourceGroup("MainMenuOld")
    UploadResourceGroup("Title")
    Screen:pushLayer(GUI:getLayer("MainMenuFonOld"))
end

function OldMenuScene()
    return GUI:getLayer("MainMenuFonOld"):getWidget("MainMenuFonOld")
end

-- The altar menu's back button dives up to the town again.
function OldMenuSceneHandler(message)
    if message:is("OldAltarBack", "press") then
        OldMenuScene():AcceptMessage(Message("NaDno"))
    end
end
