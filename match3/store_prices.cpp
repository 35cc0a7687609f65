/*
 * Defines the store's lowest offer price, which stays 0 until the store sets it.
 */
#include "match3/store_prices.h"

int StoreMinPrice = 0;
