-- The peer's half of the sprite benchmark: an 800x600 window that does not
-- wait for the retrace, and none of the modules the frames do not need.
function love.conf(t)
    t.identity = "aquenor-peer-sprites"
    t.window.title = "peer sprites"
    t.window.width = 800
    t.window.height = 600
    t.window.vsync = 0
    t.modules.audio = false
    t.modules.sound = false
    t.modules.joystick = false
    t.modules.physics = false
end
