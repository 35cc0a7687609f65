-- The peer's half of the sprite benchmark (bench_peer_sprites is ours):
--   love sprites buffer|draw <sprites> <frames>
-- buffer: one sprite batch refilled and drawn a frame; draw: one image draw
-- per sprite. Each frame clears, draws and presents; prints
-- "ms_per_frame <value>" for the timed frames and quits.

local WARM_FRAMES = 20

-- Where sprite i lies in frame f: the same formula in both halves.
local function position(i, f)
    return (i * 37 + f * 3) % 736, (i * 53 + f * 2) % 536
end

-- A 64x64 disc whose alpha falls off towards its edge, as ours.
local function disc()
    local data = love.image.newImageData(64, 64)
    data:mapPixel(function(x, y)
        local dx = (x - 31.5) / 32
        local dy = (y - 31.5) / 32
        local falloff = 1 - math.sqrt(dx * dx + dy * dy)
        local alpha = falloff > 0 and math.floor(falloff * 255) or 0
        return (y * 4 % 256) / 255, (x * 4 % 256) / 255, 1, alpha / 255
    end)
    local image = love.graphics.newImage(data)
    image:setFilter("linear", "linear")
    return image
end

function love.run()
    local args = love.arg.parseGameArguments(arg)
    local mode = args[1]
    local sprites = tonumber(args[2]) or 100
    local frames = tonumber(args[3]) or 100
    local image = disc()
    local batch = love.graphics.newSpriteBatch(image, sprites, "stream")
    love.graphics.setBlendMode("alpha")

    local function frame(f)
        love.event.pump()
        love.graphics.clear(60 / 255, 60 / 255, 60 / 255)
        love.graphics.setColor(1, 1, 1, 192 / 255)
        if mode == "buffer" then
            batch:clear()
            for i = 0, sprites - 1 do
                batch:add(position(i, f))
            end
            love.graphics.draw(batch)
        else
            for i = 0, sprites - 1 do
                love.graphics.draw(image, position(i, f))
            end
        end
        love.graphics.present()
    end

    for f = 0, WARM_FRAMES - 1 do
        frame(f)
    end
    local start = love.timer.getTime()
    for f = 0, frames - 1 do
        frame(WARM_FRAMES + f)
    end
    local elapsed = love.timer.getTime() - start
    print(string.format("ms_per_frame %.3f", elapsed * 1000 / frames))
    io.stdout:flush()
    return function() return 0 end
end
