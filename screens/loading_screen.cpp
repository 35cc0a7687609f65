#include "screens/loading_screen.h"

void InitLoadingScreen() {}
