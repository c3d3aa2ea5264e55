// A formula with many variables: DEFVAR of each new name, and the compile of
// texts that name every one of them, per name, for two table sizes timed in
// the same rounds (the ratio of the sizes' times per name, taken per round,
// says whether the cost stays linear).
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

#include "engines.h"
#include "rounds.h"
#include "zorvel.h"

namespace bench {

namespace {

constexpr int kSmall = 10000, kLarge = 100000;
constexpr int kSymbolRounds = 5;

// Distinct names of 8 letters, spread over the initial letters.
std::vector<std::vector<uint8_t>> Names(int count) {
  std::vector<std::vector<uint8_t>> names;
  for (int i = 0; i < count; ++i) {
    std::vector<uint8_t> name = {8};
    for (int k = 0, n = i; k < 8; ++k, n /= 26) name.push_back(static_cast<uint8_t>('A' + n % 26));
    names.push_back(name);
  }
  return names;
}

// Texts of at most 255 characters that name the variables, 28 to a text.
std::vector<std::vector<uint8_t>> Texts(const std::vector<std::vector<uint8_t>>& names) {
  std::vector<std::vector<uint8_t>> texts;
  for (size_t i = 0; i < names.size(); i += 28) {
    std::vector<uint8_t> text = {0};
    for (size_t k = i; k < names.size() && k < i + 28; ++k) {
      if (k > i) text.push_back('+');
      text.insert(text.end(), names[k].begin() + 1, names[k].end());
    }
    text[0] = static_cast<uint8_t>(text.size() - 1);
    texts.push_back(text);
  }
  return texts;
}

double NsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count();
}

// Times DEFVAR of every name into a new formula, then every text's compile
// against it, in ns per name; *compile_ns gets the second. False when a text
// does not compile.
bool TimeTable(const std::vector<std::vector<uint8_t>>& names, const std::vector<std::vector<uint8_t>>& texts,
               double* defvar_ns, double* compile_ns) {
  FormulaHandle handle = CREATEFORMULE();
  auto start = std::chrono::steady_clock::now();
  for (const std::vector<uint8_t>& name : names) DEFVAR(handle, name.data(), ::Real48{});
  *defvar_ns = NsSince(start) / names.size();
  start = std::chrono::steady_clock::now();
  for (const std::vector<uint8_t>& text : texts) COMPILE(handle, text.data());
  *compile_ns = NsSince(start) / names.size();
  bool compiled = ISVALID(handle);
  DESTROYFORMUL(&handle);
  return compiled;
}

void ManyVariables(benchmark::State& state) {
  struct TSize {
    std::string Key;
    std::vector<std::vector<uint8_t>> Names, Texts;
    std::vector<double> Defvar, Compile;
  } sizes[] = {{std::to_string(kSmall), Names(kSmall), {}, {}, {}}, {std::to_string(kLarge), Names(kLarge), {}, {}, {}}};
  for (TSize& size : sizes) size.Texts = Texts(size.Names);
  auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    for (int round = 0; round < kSymbolRounds; ++round) {
      for (TSize& size : sizes) {
        double defvar, compile;
        if (!TimeTable(size.Names, size.Texts, &defvar, &compile)) return state.SkipWithError("the texts do not compile");
        size.Defvar.push_back(defvar);
        size.Compile.push_back(compile);
      }
    }
  }
  state.SetIterationTime(NsSince(start) * 1e-9);
  for (auto what : {&TSize::Defvar, &TSize::Compile}) {
    const char* name = what == &TSize::Defvar ? "defvar" : "compile";
    std::vector<double> growth;
    for (int round = 0; round < kSymbolRounds; ++round) growth.push_back((sizes[1].*what)[round] / (sizes[0].*what)[round]);
    for (const TSize& size : sizes) PublishNs(state, std::string(name) + "_" + size.Key, SpreadOf(size.*what));
    PublishRatio(state, std::string(name) + "_" + sizes[1].Key + "/" + name + "_" + sizes[0].Key, SpreadOf(growth));
  }
}

}  // namespace

void RegisterSymbolBenchmarks() {
  benchmark::RegisterBenchmark("symbols/rounds", ManyVariables)
      ->Iterations(1)
      ->UseManualTime()
      ->Unit(benchmark::kMillisecond);
}

}  // namespace bench
