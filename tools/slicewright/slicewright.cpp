// The level picture cropping tool: slicewright <level file>.
#include "tools/slicewright/cropping_run.h"

int main(int argc, char** argv)
{
    return Slicewright::RunSlicewright(argc, argv);
}
