-- The peer's half of the start-up benchmark: the game's title pictures and
-- music in an 800x600 window, as our title screen shows them.
function love.conf(t)
    t.identity = "aquenor-peer-title"
    t.window.title = "peer title"
    t.window.width = 800
    t.window.height = 600
    t.modules.joystick = false
    t.modules.physics = false
end
