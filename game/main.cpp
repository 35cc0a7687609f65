// The game program.
#include "game/entry.h"

int main(int argc, char** argv)
{
    return GameMain(argc, argv);
}
