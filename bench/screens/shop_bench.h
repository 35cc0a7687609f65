#pragma once

#include <string>

// The shop's benchmarks of bench_screens (screens_bench.cpp): their fonts,
// pictures and files, made once the drawing device exists and let go before
// it goes.
bool PrepareShopBenches();
void FinishShopBenches();
// The shop's texts as the text table again, after a benchmark that used
// its own.
void UseShopTextTable();

// The cutscenes' benchmarks (mult_bench.cpp): their files, pictures and
// texts, made after the shop's, whose fonts they print in.
bool PrepareMultBenches();
void FinishMultBenches();

// The help screen's and the hi-score table's benchmarks (help_bench.cpp),
// prepared after the shop's, in the same game folder, and let go before.
bool PrepareHelpBenches();
void FinishHelpBenches();
// A picture of the benches' own, looked up by the screens as "#id".
bool AddBenchPicture(const std::string& id, int width, int height);
