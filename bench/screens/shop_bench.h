#pragma once

// The shop's benchmarks of bench_screens (screens_bench.cpp): their fonts,
// pictures and files, made once the drawing device exists and let go before
// it goes.
bool PrepareShopBenches();
void FinishShopBenches();
