/*
 * Checks the folding of names to capitals and the symbol table, which keeps one linked list of
 * entries per first letter. The tests add names through Insert, which appends even a name already
 * there, or DefineVariable, which reuses an existing entry, and then compare what Lookup returns
 * with a direct walk of the lists from Heads. Order within a list, the address of each entry and
 * the independence of separate tables are all part of what is checked. Most tests start from
 * NewStandardTable, whose 23 entries are the baseline for counting.
 */
#include "symbols.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zorvel {
namespace {

Real48 R(double v) { return Real48::FromExact(v); }

// Walks the list itself and not through Lookup, so order and duplicates both show. The letter must
// be a capital from A to Z, because it indexes Heads.
std::vector<std::string> NamesOf(const TSymbolTable& table, char letter) {
  std::vector<std::string> names;
  for (TSymbol* s = table.Heads[letter - 'A']; s != nullptr; s = s->Next) names.push_back(s->Name);
  return names;
}

size_t EntryCount(const TSymbolTable& table) {
  size_t count = 0;
  for (char letter = 'A'; letter <= 'Z'; ++letter) count += NamesOf(table, letter).size();
  return count;
}

TEST(FoldCharTest, FoldsExactlyTheTabledCharacters) {
  // Every code starts out as itself, so a character folded by mistake fails just as one left
  // unfolded does.
  std::string expected(256, '\0');
  for (int code = 0; code < 256; ++code) expected[code] = static_cast<char>(code);
  for (int code = 'a'; code <= 'z'; ++code) expected[code] = static_cast<char>(code - 'a' + 'A');
  const std::pair<int, char> accented[] = {{224, 'A'}, {231, 'C'}, {232, 'E'}, {233, 'E'}, {234, 'E'}, {235, 'E'},
                                           {238, 'I'}, {239, 'I'}, {244, 'O'}, {246, 'O'}, {249, 'U'}, {251, 'U'},
                                           {252, 'U'}};
  for (auto [code, capital] : accented) expected[code] = capital;
  for (int code = 0; code < 256; ++code) {
    // Where char is signed, codes from 128 up reach FoldChar as negative numbers, and they must
    // still fold as their unsigned codes.
    EXPECT_EQ(FoldChar(static_cast<char>(code)), expected[code]) << "code " << code;
  }
  EXPECT_EQ(FoldText("\xE9t\xE9 x\xC9\xE2"), "ETE X\xC9\xE2");  // É and â stay
}

TEST(StandardTableTest, HoldsPiAndTheFunctionsInOrder) {
  auto table = NewStandardTable();
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(NamesOf(*table, 'A'),
            (std::vector<std::string>{"ABS", "ARRONDI", "ARCSIN", "ARCCOS", "ARCTAN", "ARGSH", "ARGCH", "ARGTH"}));
  EXPECT_EQ(NamesOf(*table, 'C'), (std::vector<std::string>{"CAR", "COS", "CH"}));
  EXPECT_EQ(NamesOf(*table, 'T'), (std::vector<std::string>{"TAN", "TH"}));
  EXPECT_EQ(NamesOf(*table, 'L'), (std::vector<std::string>{"LN", "LOG"}));
  // PI and the 22 functions listed below.
  EXPECT_EQ(EntryCount(*table), 23u);

  TSymbol* pi = table->Lookup("PI");
  ASSERT_NE(pi, nullptr);
  EXPECT_EQ(pi->Kind, skConstant);
  uint8_t bytes[6];
  pi->Payload.Value.ToBytes(bytes);
  // Comparing the bytes pins all 40 bits of the value, with no tolerance.
  EXPECT_EQ(std::vector<uint8_t>(bytes, bytes + 6), (std::vector<uint8_t>{0x82, 0x21, 0xA2, 0xDA, 0x0F, 0x49}));

  const std::pair<const char*, arith::TUnaryFunc> functions[] = {
      {"FRAC", arith::FnFrac},     {"ENT", arith::FnEnt},       {"ABS", arith::FnAbs},       {"HASARD", arith::FnHasard},
      {"ARRONDI", arith::FnArrondi}, {"RAC", arith::FnRac},     {"CAR", arith::FnCar},       {"SIN", arith::FnSin},
      {"COS", arith::FnCos},       {"TAN", arith::FnTan},       {"ARCSIN", arith::FnArcSin}, {"ARCCOS", arith::FnArcCos},
      {"ARCTAN", arith::FnArcTan}, {"ARGSH", arith::FnArgSh},   {"ARGCH", arith::FnArgCh},   {"ARGTH", arith::FnArgTh},
      {"EXP", arith::FnExp},       {"LN", arith::FnLn},         {"LOG", arith::FnLog},       {"SH", arith::FnSh},
      {"CH", arith::FnCh},         {"TH", arith::FnTh},
  };
  for (auto [name, routine] : functions) {
    TSymbol* s = table->Lookup(name);
    ASSERT_NE(s, nullptr) << name;
    EXPECT_EQ(s->Kind, skFunction) << name;
    // Addresses are compared, so two names with swapped routines would fail without any function
    // being called.
    EXPECT_EQ(s->Payload.Func, routine) << name;
  }
}

TEST(SymbolTableTest, LookupWantsFoldedNamesAndKeepsTwentyCharacters) {
  TSymbolTable table;
  // Insert folds and then keeps 20 characters: these 25 small letters are stored as A to T in
  // capitals.
  ASSERT_TRUE(table.Insert("abcdefghijklmnopqrstuvwxy", skVariable, TPayload{R(1)}));
  EXPECT_EQ(NamesOf(table, 'A'), std::vector<std::string>{"ABCDEFGHIJKLMNOPQRST"});
  EXPECT_NE(table.Lookup("ABCDEFGHIJKLMNOPQRST"), nullptr);
  // Lookup shortens its argument in the same way, so 30 characters that share the first 20 find
  // the entry.
  EXPECT_NE(table.Lookup("ABCDEFGHIJKLMNOPQRSTUVWXYZ1234"), nullptr);
  EXPECT_EQ(table.Lookup("ABCDEFGHIJKLMNOPQRS"), nullptr);  // length counts
  EXPECT_EQ(table.Lookup("abcdefghijklmnopqrst"), nullptr);  // not folded by Lookup
  EXPECT_EQ(table.Lookup(""), nullptr);
  EXPECT_EQ(table.Lookup("1A"), nullptr);
}

TEST(SymbolTableTest, RefusesNamesThatDoNotBeginWithALetter) {
  auto table = NewStandardTable();
  // The last name begins with a capital É, which FoldChar leaves as it is, so it counts as no
  // letter; a small é would have become E.
  for (const char* name : {"1A", "_A", "", " A", "\xC9T\xC9"}) {
    EXPECT_FALSE(table->Insert(name, skVariable, TPayload{R(1)})) << name;
    table->DefineVariable(name, R(1));
  }
  // Counting all the lists shows that neither call stored anything under another letter.
  EXPECT_EQ(EntryCount(*table), 23u);
}

TEST(SymbolTableTest, DefineVariableFoldsAndOverwritesInPlace) {
  auto table = NewStandardTable();
  table->DefineVariable("x", R(1));
  TSymbol* x = table->Lookup("X");
  ASSERT_NE(x, nullptr);
  // Taken before the second definition and read after it: code that holds a pointer to the value
  // must see the new one.
  const Real48* cell = &x->Payload.Value;
  table->DefineVariable("X", R(2));
  EXPECT_EQ(table->Lookup("X"), x);
  EXPECT_EQ(*cell, R(2));
  EXPECT_EQ(NamesOf(*table, 'X'), std::vector<std::string>{"X"});

  table->DefineVariable("\xE9t\xE9", R(3));  // été
  ASSERT_NE(table->Lookup("ETE"), nullptr);
  EXPECT_EQ(table->Lookup("ETE")->Payload.Value, R(3));

  table->DefineVariable("A B", R(4));  // stored, though no formula can name it
  EXPECT_NE(table->Lookup("A B"), nullptr);
}

TEST(SymbolTableTest, DefineVariableConvertsConstantsAndFunctions) {
  auto table = NewStandardTable();
  table->DefineVariable("sin", R(2));
  table->DefineVariable("PI", R(3));
  for (auto [name, value] : {std::pair<const char*, double>{"SIN", 2}, {"PI", 3}}) {
    TSymbol* s = table->Lookup(name);
    ASSERT_NE(s, nullptr) << name;
    // The kind has to change along with the payload, or the number would still be taken for a
    // constant or a routine.
    EXPECT_EQ(s->Kind, skVariable) << name;
    EXPECT_EQ(s->Payload.Value, R(value)) << name;
  }
  // Still 23, so both entries were converted in place and no variable was added beside them.
  EXPECT_EQ(EntryCount(*table), 23u);
}

TEST(SymbolTableTest, VariablesKeepDefinitionOrderAndTheirCells) {
  auto table = NewStandardTable();
  std::vector<std::string> names;
  std::vector<const Real48*> cells;
  for (int i = 0; i < 100; ++i) {
    names.push_back("X" + std::to_string(i));
    table->DefineVariable(names.back(), R(i));
    // The address is noted as soon as the entry exists, so a move caused by any later definition
    // shows up in the loop below.
    cells.push_back(&table->Lookup(names.back())->Payload.Value);
  }
  EXPECT_EQ(NamesOf(*table, 'X'), names);
  for (int i = 0; i < 100; ++i) {
    TSymbol* s = table->Lookup(names[i]);
    ASSERT_NE(s, nullptr) << names[i];
    EXPECT_EQ(&s->Payload.Value, cells[i]) << "entries never move";
    EXPECT_EQ(s->Payload.Value, R(i));
  }
}

// What a walk of the letter's list finds: the first entry with the name.
TSymbol* WalkedLookup(const TSymbolTable& table, const std::string& name) {
  // The name must begin with a capital from A to Z, since its first character picks the list.
  for (TSymbol* s = table.Heads[name[0] - 'A']; s != nullptr; s = s->Next) {
    if (s->Name == name) return s;
  }
  return nullptr;
}

// Tables short and long, with names inserted twice (Insert does not look):
// every lookup finds what the walk finds, and every list keeps its order.
TEST(SymbolTableTest, LongTablesFindWhatTheirListsHold) {
  // The standard 23 entries come on top of each count, and the doubled names below add more.
  for (int count : {10, 17, 40, 3000}) {
    auto table = NewStandardTable();
    std::vector<std::string> names, added_a, probes = {"PI", "SIN", "ABS", "ARGTH", "TH", "NONE", "X0"};
    for (int i = 0; i < count; ++i) {
      // Letters cycle while the number grows every 26 names: 0 gives A0, 25 gives Z0 and 26 gives
      // A1, so no two names are equal.
      std::string name = std::string(1, static_cast<char>('A' + i % 26)) + std::to_string(i / 26);
      names.push_back(name);
      ASSERT_TRUE(table->Insert(name, skVariable, TPayload{R(i)})) << name;
      // The second entry differs in kind, so a lookup that returned it in place of the first could
      // be told apart even for 0, where the negated value is the same.
      if (i % 7 == 0) {
        ASSERT_TRUE(table->Insert(name, skConstant, TPayload{R(-i)})) << name;
      }
      probes.push_back(name);
    }
    // Every 26th name begins with A, and those whose index also divides by 7 appear twice in a
    // row: A0 at 0, then A7 at 182.
    for (int i = 0; i < count; i += 26) {
      added_a.push_back(names[i]);
      if (i % 7 == 0) added_a.push_back(names[i]);
    }
    std::vector<std::string> expected_a = {"ABS", "ARRONDI", "ARCSIN", "ARCCOS", "ARCTAN", "ARGSH", "ARGCH", "ARGTH"};
    expected_a.insert(expected_a.end(), added_a.begin(), added_a.end());
    EXPECT_EQ(NamesOf(*table, 'A'), expected_a) << count << " names";
    for (const std::string& name : probes) {
      // Pointers are compared, so finding the later of two equal names fails. X0 is the 24th name,
      // so it is missing at counts 10 and 17 and present at 40 and 3000.
      EXPECT_EQ(table->Lookup(name), WalkedLookup(*table, name)) << name << " among " << count;
    }
    // A duplicate found is the variable inserted first.
    EXPECT_EQ(table->Lookup(names[0])->Kind, skVariable) << count;
    EXPECT_EQ(table->Lookup("NONE"), nullptr);

    // A copy holds the same lists in entries of its own, and finds in them
    // what the original finds.
    TSymbolTable copy(*table);
    for (char letter = 'A'; letter <= 'Z'; ++letter) EXPECT_EQ(NamesOf(copy, letter), NamesOf(*table, letter));
    for (const std::string& name : probes) {
      TSymbol *original = table->Lookup(name), *copied = copy.Lookup(name);
      EXPECT_EQ(copied, WalkedLookup(copy, name)) << name << " among " << count;
      // Either both tables have the name or neither does; after this, one null check covers both
      // pointers.
      ASSERT_EQ(copied == nullptr, original == nullptr) << name;
      if (copied == nullptr) continue;
      // The copy must own its entries, or a change to one table would show in the other.
      EXPECT_NE(copied, original) << name;
      EXPECT_EQ(copied->Kind, original->Kind) << name;
      EXPECT_EQ(copied->Payload.Value, original->Payload.Value) << name;
      EXPECT_EQ(copied->Payload.Func, original->Payload.Func) << name;
    }
  }
}

// Every new table starts from the same names: what one table's caller
// changes stays in that table.
TEST(StandardTableTest, ChangesStayInTheirOwnTable) {
  auto first = NewStandardTable();
  first->DefineVariable("SIN", R(2));
  first->DefineVariable("X", R(3));
  // Made only after the first table was changed, so a change that leaked into shared starting
  // entries would show here.
  auto second = NewStandardTable();
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->Lookup("SIN")->Kind, skFunction);
  EXPECT_EQ(second->Lookup("SIN")->Payload.Func, arith::FnSin);
  EXPECT_EQ(second->Lookup("X"), nullptr);
  EXPECT_EQ(EntryCount(*second), 23u);
}

TEST(SymbolTableTest, ManyDefinitionsLandWhereTheListsSay) {
  auto table = NewStandardTable();
  std::vector<std::string> names;
  for (int i = 0; i < 20000; ++i) {
    names.push_back("V" + std::to_string(i));
    table->DefineVariable(names.back(), R(i));
  }
  // Folds to V7 and overwrites that entry, so the list must still equal names, with no 20001st
  // element.
  table->DefineVariable("v7", R(-7));  // the same entry, folded
  EXPECT_EQ(NamesOf(*table, 'V'), names);
  EXPECT_EQ(table->Lookup("V7")->Payload.Value, R(-7));
  EXPECT_EQ(table->Lookup("V19999")->Payload.Value, R(19999));
  EXPECT_EQ(table->Lookup("SIN")->Kind, skFunction);
}

}  // namespace
}  // namespace zorvel
