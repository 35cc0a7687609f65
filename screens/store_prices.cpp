/*
 * Defines the process-wide StoreMinPrice, which starts at zero.
 */
#include "screens/store_prices.h"

int StoreMinPrice = 0;
