-- The sample movie's script. It runs once when the movie loads, in the
-- movie player's own Lua state; then "Init" is called, and every step the
-- function each object names, with the object and the movie's progress.

function Init()
    rocks = 0
end

-- The ship rocks on the swell as it sails: it bobs up and down and leans
-- a little behind the bob. What is written here adds to the ship's curves.
function Rock(ship, progress)
    rocks = rocks + 1
    ship.y = math.sin(progress * 44) * 5
    ship.angle = math.sin(progress * 44 - 1) * 4
end
