#pragma once

// The pictures of the sample movie that the movie test screen plays and of
// the cutscenes' movies: a sun rising over a strip of sea, a ship sailing
// across it, a gull flapping its wings and the sea god's hall above the
// clouds.

#include "tools/contentgen/image.h"

namespace ContentGen {

// 128 x 128 golden sun: a bright disc in a soft halo that fades out before
// the picture's edge.
Image DrawMovieSun();

// 800 x 160 opaque sea: dark at its foot, lighter towards the horizon along
// its top row, with bands of waves.
Image DrawMovieSea();

// 800 x 300 opaque sky: deep blue at its top row, pale and warm along its
// foot, where the sea's horizon covers it, with long thin clouds.
Image DrawMovieSky();
// The colours of a sailing boat: its hull's planks, its sails' cloth, its
// rail and wale, and its pennant.
struct BoatLook {
    Rgba wood;
    Rgba sail;
    Rgba trim;
    Rgba pennant;
};

// A sailing boat facing right, its masthead along the top of `box` and its
// keel along its foot: a planked hull shaded from its lit rail down to the
// keel, a mainsail and a jib of shaded cloth, mast, boom and stays, and a
// pennant at the masthead.
void DrawSailingBoat(Canvas& canvas, const Box& box, const BoatLook& look);

// 128 x 64 ship facing right, its keel 56 pixels below its top and clear round it: a
// planked hull, mast and rigging, and shaded cream sails with a pennant.
Image DrawMovieShip();

// kMovieHallWidth x kMovieHallHeight: the sea god's hall above the clouds,
// a temple of marble lit from the left on a bank of cloud, its inside
// glowing with his anger, clear round it.
constexpr int kMovieHallWidth = 200;
constexpr int kMovieHallHeight = 150;
Image DrawMovieHall();

// The gull's flap: kMovieGullFrames pictures of 64 x 32, the wings' tips
// from high above the body in the first to below it in the last, so that a
// ping-pong animation beats them up and down.
constexpr int kMovieGullFrames = 9;
Image DrawMovieGull(int frame);

} // namespace ContentGen
