// UTF-8 <-> GBK over 100,000 characters: characters GBK holds, characters it
// cannot hold, invalid UTF-8, a mix of all, and the GBK direction with and
// without invalid bytes. Each should take well under 20 ms.

#include "platform/text/gbk.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

constexpr int kCharacters = 100000;

// `piece` holds `perPiece` characters (or invalid pieces); repeated up to 100,000.
std::string repeated(const std::string& piece, int perPiece) {
    std::string s;
    for (int i = 0; i < kCharacters / perPiece; ++i) s += piece;
    return s;
}

// The first conversion of a process builds the code page tables.
void BM_FirstConversion(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(text::toGbk("中"));
}
BENCHMARK(BM_FirstConversion)->Iterations(1)->Unit(benchmark::kMillisecond);

void toGbk(benchmark::State& state, const std::string& piece, int perPiece) {
    const std::string input = repeated(piece, perPiece);
    for (auto _ : state) benchmark::DoNotOptimize(text::toGbk(input));
    state.SetItemsProcessed(state.iterations() * kCharacters);
}

void fromGbk(benchmark::State& state, const std::string& piece, int perPiece) {
    const std::string input = repeated(piece, perPiece);
    for (auto _ : state) benchmark::DoNotOptimize(text::fromGbk(input));
    state.SetItemsProcessed(state.iterations() * kCharacters);
}

BENCHMARK_CAPTURE(toGbk, Unencodable_Emoji, std::string("😀"), 1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(toGbk, Chinese, std::string("中"), 1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(toGbk, Ascii, std::string("A"), 1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(toGbk, InvalidUtf8_Byte, std::string("\xFF"), 1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(toGbk, InvalidUtf8_CutSequence, std::string("\xE4\xB8"), 1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(toGbk, Mixed, std::string("楼A😀\xFF"), 4)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(fromGbk, Chinese, std::string("\xD6\xD0"), 1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(fromGbk, InvalidByte, std::string("\xFF"), 1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(fromGbk, PairWithoutCharacter, std::string("\xA1\x80"), 1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
