// A formula with many variables: DEFVAR of each new name, then the compile
// of a text that names every one of them, per name.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engines.h"
#include "zorvel.h"

namespace bench {

namespace {

// Distinct names of 8 letters, spread over the initial letters.
std::vector<std::string> Names(int count) {
  std::vector<std::string> names;
  for (int i = 0; i < count; ++i) {
    std::string name(8, 'A');
    for (int k = 0, n = i; k < 8; ++k, n /= 26) name[k] = static_cast<char>('A' + n % 26);
    names.push_back(name);
  }
  return names;
}

std::vector<uint8_t> ShortString(const std::string& text) {
  std::vector<uint8_t> bytes(1, static_cast<uint8_t>(text.size()));
  bytes.insert(bytes.end(), text.begin(), text.end());
  return bytes;
}

// The time per name in ns, as the counter "ns:<what>_<count>" that the
// summary reads: the inverted rate of count * 1e-9 per iteration.
void PublishPerName(benchmark::State& state, const std::string& what, int count) {
  state.counters["ns:" + what + "_" + std::to_string(count)] = benchmark::Counter(
      count * 1e-9, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// The names defined in a new formula; DESTROYFORMUL afterwards.
FormulaHandle Defined(const std::vector<std::vector<uint8_t>>& names) {
  FormulaHandle handle = CREATEFORMULE();
  for (const std::vector<uint8_t>& name : names) DEFVAR(handle, name.data(), ::Real48{});
  return handle;
}

void DefvarMany(benchmark::State& state, int count) {
  std::vector<std::vector<uint8_t>> names;
  for (const std::string& name : Names(count)) names.push_back(ShortString(name));
  for (auto _ : state) {
    FormulaHandle handle = Defined(names);
    DESTROYFORMUL(&handle);
  }
  PublishPerName(state, "defvar", count);
}

// Texts of at most 255 characters that name the variables, 28 to a text,
// each compiled once.
void CompileMany(benchmark::State& state, int count) {
  std::vector<std::string> names = Names(count);
  std::vector<std::vector<uint8_t>> defined, texts;
  for (const std::string& name : names) defined.push_back(ShortString(name));
  for (size_t i = 0; i < names.size(); i += 28) {
    std::string text = names[i];
    for (size_t k = i + 1; k < names.size() && k < i + 28; ++k) text += "+" + names[k];
    texts.push_back(ShortString(text));
  }
  FormulaHandle handle = Defined(defined);
  for (auto _ : state) {
    for (const std::vector<uint8_t>& text : texts) COMPILE(handle, text.data());
  }
  if (!ISVALID(handle)) state.SkipWithError("the texts do not compile");
  DESTROYFORMUL(&handle);
  PublishPerName(state, "compile", count);
}

}  // namespace

void RegisterSymbolBenchmarks() {
  for (int count : {10000, 100000}) {
    benchmark::RegisterBenchmark(("symbols/defvar_" + std::to_string(count)).c_str(), DefvarMany, count)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("symbols/compile_" + std::to_string(count)).c_str(), CompileMany, count)
        ->Unit(benchmark::kMillisecond);
  }
}

}  // namespace bench
