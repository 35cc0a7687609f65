#pragma once

// The lowest price of the coin store's first four offers, as the store
// worked it out when it last received "Init"; 0 until then. A won level of
// the second campaign pays its level coins from it.
extern int StoreMinPrice;
