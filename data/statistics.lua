-- The end-of-level statistics. A level that has ended has told the window
-- its kind and started it before it posts "ShowStatistics"; its script then
-- puts the window over the level with what is to happen after OK.

local afterStatistics = nil

-- Shows the window over the screen on top; `after` runs once its OK has
-- taken the window away.
function OpenStatistics(after)
    UploadResourceGroup("Statistics")
    afterStatistics = after
    Screen:pushLayer(GUI:getLayer("Statistics"))
end

function StatisticsHandler(message)
    if message:is("Ok", "press") then
        local after = afterStatistics
        afterStatistics = nil
        Screen:popLayer()
        if after ~= nil then
            after()
        end
    end
end
