-- The peer's half of the start-up benchmark (ours is the game itself):
--   love title <the game's data folder>
-- Shows the title screen's background, panel and medallion and streams its
-- music until it is stopped. Pictures and music are read from the data
-- folder the build made.

local background, panel, medallion, music

-- A file of the data folder, read whole (the engine's own file system sees
-- only its game and save folders).
local function load(folder, name)
    local file = assert(io.open(folder .. "/" .. name, "rb"), name)
    local bytes = file:read("*a")
    file:close()
    return love.filesystem.newFileData(bytes, name)
end

function love.load()
    local args = love.arg.parseGameArguments(arg)
    local data = assert(args[1], "the game's data folder is needed")
    background = love.graphics.newImage(load(data, "Textures/Gradients/sky.png"))
    panel = love.graphics.newImage(load(data, "Textures/Panels/panel.png"))
    medallion = love.graphics.newImage(load(data, "Textures/Title/medallion.png"))
    music = love.audio.newSource(load(data, "sound/theme.ogg"), "stream")
    music:setLooping(true)
    music:play()
end

function love.draw()
    love.graphics.draw(background, 0, 0, 0, 800 / background:getWidth(), 600 / background:getHeight())
    love.graphics.draw(panel, 200, 30)
    love.graphics.draw(medallion, 336, 350 - medallion:getHeight())
end
