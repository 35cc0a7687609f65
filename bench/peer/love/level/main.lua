-- The peer's half of the level-memory comparison (ours is a match-3 level
-- of the game itself):
--   love level <the game's data folder> <seconds>
-- Three full-window layers that scroll (the game's sky and two of the sea's
-- layers) and 300 chips of ten chip strips, drawn every frame for the
-- seconds given; then it quits. The benchmark reads its peak memory.

local layers = {}
local chips = {}
local quads = {}
local seconds = 10
local elapsed = 0

local function load(folder, name)
    local file = assert(io.open(folder .. "/" .. name, "rb"), name)
    local bytes = file:read("*a")
    file:close()
    return love.filesystem.newFileData(bytes, name)
end

function love.load()
    local args = love.arg.parseGameArguments(arg)
    local data = assert(args[1], "the game's data folder is needed")
    seconds = tonumber(args[2]) or seconds
    for _, name in ipairs({ "Textures/Gradients/sky.png", "Textures/MainMenu/sea_between.png",
        "Textures/MainMenu/sea_floor.png" }) do
        table.insert(layers, love.graphics.newImage(load(data, name)))
    end
    for strip = 0, 4 do
        for _, colour in ipairs({ "r", "b" }) do
            local image = love.graphics.newImage(load(data, "Textures/Match3/chip" .. strip .. "_" .. colour .. ".png"))
            table.insert(chips, image)
            table.insert(quads, love.graphics.newQuad(0, 0, 40, 40, image:getDimensions()))
        end
    end
end

function love.update(dt)
    elapsed = elapsed + dt
    if elapsed >= seconds then
        love.event.quit()
    end
end

function love.draw()
    for i, layer in ipairs(layers) do
        local shift = (elapsed * 10 * i) % 800
        love.graphics.draw(layer, -shift, 0)
        love.graphics.draw(layer, 800 - shift, 0)
    end
    for i = 0, 299 do
        local chip = chips[i % 10 + 1]
        love.graphics.draw(chip, quads[i % 10 + 1], 100 + (i % 15) * 40, 20 + math.floor(i / 15) * 28)
    end
end
