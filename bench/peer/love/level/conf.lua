-- The peer's half of the level-memory comparison: a scene like a level of
-- ours in an 800x600 window.
function love.conf(t)
    t.identity = "aquenor-peer-level"
    t.window.title = "peer level"
    t.window.width = 800
    t.window.height = 600
    t.modules.joystick = false
    t.modules.physics = false
end
