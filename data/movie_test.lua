-- The movie test screen, opened by the title's "Movie": its widget plays the
-- sample movie "video\666.xml" on a click and stops it on the next. The
-- font of the movie's caption is read the first time the screen opens, so
-- that the title does not hold it.
local movieFontsRead = false

function ShowMovieTest()
    if not movieFontsRead then
        LoadResource("Movie.xml")
        movieFontsRead = true
    end
    Screen:pushLayer(GUI:getLayer("MovieTest"))
end

function MovieTestHandler(message)
    if message:is("Back", "press") then
        Screen:popLayer()
    end
end
