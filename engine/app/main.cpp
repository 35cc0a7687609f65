// The game program.
#include "engine/app/entry.h"

int main(int argc, char** argv)
{
    return GameMain(argc, argv);
}
