// Memory running out inside the library, at every allocation in turn: the
// exports answer with their fixed failures and nothing is thrown at the
// caller. Allocations fail through this program's replacement of operator
// new, which the library's calls reach as well.
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>
#include <string>

#include "zorvel_api.h"

namespace {

// Allocations still allowed before one fails; negative: none fails.
int allocations_left = -1;
bool allocation_refused = false;
bool refuse_one = false;  // only that allocation fails, not those after it

void FailAfter(int allocations, bool only_one = false) {
  allocations_left = allocations;
  allocation_refused = false;
  refuse_one = only_one;
}

}  // namespace

void* operator new(std::size_t size) {
  if (allocations_left == 0) {
    allocation_refused = true;
    if (refuse_one) allocations_left = -1;
    throw std::bad_alloc();
  }
  if (allocations_left > 0) --allocations_left;
  if (void* block = std::malloc(size == 0 ? 1 : size)) return block;
  throw std::bad_alloc();
}

void* operator new[](std::size_t size) { return operator new(size); }

void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  try {
    return operator new(size);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

void* operator new[](std::size_t size, const std::nothrow_t& nothrow) noexcept {
  return operator new(size, nothrow);
}

void operator delete(void* block) noexcept { std::free(block); }
void operator delete[](void* block) noexcept { std::free(block); }
void operator delete(void* block, std::size_t) noexcept { std::free(block); }
void operator delete[](void* block, std::size_t) noexcept { std::free(block); }
void operator delete(void* block, const std::nothrow_t&) noexcept { std::free(block); }
void operator delete[](void* block, const std::nothrow_t&) noexcept { std::free(block); }

namespace {

const char kOutOfMemory[] = "M\xE9moire insuffisante.";
const char kUnknownWord[] = "Mot inconnu.";  // a name that could not be stored
constexpr int kMaxAllocations = 100000;

// What one run of a typical caller gave; held in fixed storage so that the
// run itself allocates nothing outside the library.
struct CallerRun {
  bool created = false;
  FormulaHandle handle = 0;
  ZBool valid = 0;
  Real48 value{};
  ZBool failed = 0;
  uint8_t error[256] = {};
  Real48 calc_value{};
  ZBool calc_failed = 0;
  uint8_t calc_error[256] = {};
  uint8_t formatted[256] = {};
};

void RunCaller(CallerRun* run) {
  const ZorvelApi& z = Zorvel();
  static const ShortText name("X"), text("X*2+CAR(X)"), calc("2*PI+RAC(4)");
  run->handle = z.CreateFormule();
  run->created = run->handle != 0;
  if (run->created) {
    z.DefVar(run->handle, name.get(), FromBytes({0x82, 0, 0, 0, 0, 0x40}));  // 3
    z.Compile(run->handle, text.get());
    run->valid = z.IsValid(run->handle);
    if (run->valid) {
      z.Eval(run->handle, &run->value, &run->failed);
    } else {
      z.GetErrorMsg(run->handle, run->error);
    }
    z.DestroyFormul(&run->handle);
  }
  run->calc_value = z.Calc(calc.get(), &run->calc_failed);
  z.GetCalcErrorMsg(run->calc_error);
  z.FormateReal(run->calc_value, 11, run->formatted);
}

std::string TextOf(const uint8_t* result) { return std::string(reinterpret_cast<const char*>(result + 1), result[0]); }

TEST(OutOfMemoryTest, EveryRefusedAllocationGivesAFixedFailure) {
  int refusals = 0;
  for (int allowed = 0; allowed < kMaxAllocations; ++allowed) {
    CallerRun run;
    FailAfter(allowed);
    RunCaller(&run);
    bool refused = allocation_refused;
    FailAfter(-1);
    if (!refused) break;
    ++refusals;
    SCOPED_TRACE(allowed);

    std::string error = TextOf(run.error);
    if (run.valid) {
      EXPECT_EQ(BytesOf(run.value), (std::array<uint8_t, 6>{0x84, 0, 0, 0, 0, 0x70}));  // 15
      EXPECT_EQ(run.failed, 0);
    } else if (run.created) {
      EXPECT_TRUE(error == kOutOfMemory || error == kUnknownWord) << error;
    }
    std::string calc_error = TextOf(run.calc_error);
    if (run.calc_failed) {
      EXPECT_TRUE(calc_error == kOutOfMemory || calc_error == kUnknownWord) << calc_error;
    } else {
      EXPECT_EQ(calc_error, "R.A.S");
      std::string formatted = TextOf(run.formatted);
      EXPECT_TRUE(formatted == "8.2831853072" || formatted.empty()) << formatted;
    }
  }
  EXPECT_GT(refusals, 0);  // the replacement did reach the library
  FormulaHandle handle = Zorvel().CreateFormule();
  EXPECT_EQ(handle, 1);  // every run gave its slot back
  Zorvel().DestroyFormul(&handle);
}

// A single refused allocation, the later ones granted: CALC names only
// built-in words, so it computes or runs out of memory, and never finds a
// word missing.
TEST(OutOfMemoryTest, CalcNeverLosesABuiltInWord) {
  static const ShortText calc("2*PI+RAC(4)+ARGTH(0)");
  int refusals = 0;
  for (int allowed = 0; allowed < kMaxAllocations; ++allowed) {
    ZBool failed = 0;
    uint8_t error[256] = {};
    FailAfter(allowed, true);
    Zorvel().Calc(calc.get(), &failed);
    Zorvel().GetCalcErrorMsg(error);
    bool refused = allocation_refused;
    FailAfter(-1);
    if (!refused) break;
    ++refusals;
    EXPECT_EQ(TextOf(error), failed ? kOutOfMemory : "R.A.S") << allowed;
  }
  EXPECT_GT(refusals, 0);
}

// The program gives every point's x by DEFVAR and then evaluates: neither
// may need memory once the variable exists, whatever the length of its name.
TEST(OutOfMemoryTest, NewValuesOfAVariableAndEvaluationsNeedNoMemory) {
  const ZorvelApi& z = Zorvel();
  for (const char* name : {"X", "ABCDEFGHIJKLMNOPQRST", "abcdefghijklmnopqrstuvwxyz"}) {
    SCOPED_TRACE(name);
    ShortText variable(name);
    FormulaHandle handle = z.CreateFormule();
    z.DefVar(handle, variable.get(), FromBytes({0x81, 0, 0, 0, 0, 0}));  // 1
    z.Compile(handle, ShortText(std::string(name) + "*2").get());
    ASSERT_EQ(z.IsValid(handle), 1);
    Real48 value{};
    ZBool failed = 1;
    FailAfter(0);
    z.DefVar(handle, variable.get(), FromBytes({0x82, 0, 0, 0, 0, 0x40}));  // 3
    z.Eval(handle, &value, &failed);
    bool refused = allocation_refused;
    FailAfter(-1);
    EXPECT_FALSE(refused);
    EXPECT_EQ(BytesOf(value), (std::array<uint8_t, 6>{0x83, 0, 0, 0, 0, 0x40}));  // 6
    EXPECT_EQ(failed, 0);
    z.DestroyFormul(&handle);
  }
}

TEST(OutOfMemoryTest, CreateformuleGivesZeroWhenNothingCanBeAllocated) {
  FailAfter(0);
  FormulaHandle handle = Zorvel().CreateFormule();
  FailAfter(-1);
  EXPECT_EQ(handle, 0);
  handle = Zorvel().CreateFormule();
  EXPECT_EQ(handle, 1);
  Zorvel().DestroyFormul(&handle);
}

}  // namespace
