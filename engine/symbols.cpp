#include "symbols.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <new>

namespace zorvel {

namespace {

// Every byte's folded form, so that folding a name is a load per character.
constexpr std::array<char, 256> FoldTable() {
  std::array<char, 256> table{};
  for (int code = 0; code < 256; ++code) table[code] = static_cast<char>(code);
  for (int code = 'a'; code <= 'z'; ++code) table[code] = static_cast<char>(code - 'a' + 'A');
  table[224] = 'A';  // à
  table[231] = 'C';  // ç
  table[232] = table[233] = table[234] = table[235] = 'E';  // è é ê ë
  table[238] = table[239] = 'I';  // î ï
  table[244] = table[246] = 'O';  // ô ö
  table[249] = table[251] = table[252] = 'U';  // ù û ü
  return table;
}

constexpr std::array<char, 256> kFolded = FoldTable();

bool BeginsWithCapital(std::string_view name) { return !name.empty() && name[0] >= 'A' && name[0] <= 'Z'; }

// The significant characters of name, folded into buffer: no allocation, as
// DEFVAR runs before every evaluation.
std::string_view SignificantFolded(std::string_view name, char (&buffer)[kNameLength]) {
  size_t length = std::min(name.size(), kNameLength);
  for (size_t i = 0; i < length; ++i) buffer[i] = FoldChar(name[i]);
  return std::string_view(buffer, length);
}

}  // namespace

char FoldChar(char c) { return kFolded[static_cast<unsigned char>(c)]; }

std::string FoldText(std::string_view text) {
  std::string folded(text);
  for (char& c : folded) c = FoldChar(c);
  return folded;
}

TSymbol* TSymbolStore::Add(TSymbol symbol) {
  TSymbol* entry;
  if (InlineUsed < kInline) {
    entry = &Inline[InlineUsed++];
  } else {
    if (BlockUsed == kBlock) {
      Blocks.reserve(Blocks.size() + 1);  // so that push_back cannot throw with the block in hand
      Blocks.push_back(std::make_unique<TSymbol[]>(kBlock));
      BlockUsed = 0;
    }
    entry = &Blocks.back()[BlockUsed++];
  }
  *entry = std::move(symbol);
  return entry;
}

TSymbol* TSymbolTable::Lookup(std::string_view name) const {
  name = name.substr(0, kNameLength);
  if (!BeginsWithCapital(name)) return nullptr;
  if (!Index.Empty()) return Index.Find(name);
  for (TSymbol* entry = Heads[name[0] - 'A']; entry != nullptr; entry = entry->Next) {
    if (entry->Name == name) return entry;
  }
  return nullptr;
}

// Without the memory for a whole index the lists are walked, as before.
void TSymbolTable::IndexAll() {
  try {
    for (TSymbol* head : Heads) {
      for (TSymbol* entry = head; entry != nullptr; entry = entry->Next) Index.Add(entry);
    }
  } catch (const std::bad_alloc&) {
    Index.Clear();
  }
}

TSymbol* TNameIndex::Find(std::string_view name) const {
  if (Slots.empty()) return nullptr;
  size_t hash = HashOf(name), mask = Slots.size() - 1;
  for (size_t i = hash & mask; Slots[i].Entry != nullptr; i = (i + 1) & mask) {
    if (Slots[i].Hash == hash && Slots[i].Entry->Name == name) return Slots[i].Entry;
  }
  return nullptr;
}

void TNameIndex::Add(TSymbol* entry) {
  if (2 * (Count + 1) > Slots.size()) Grow();
  size_t hash = HashOf(entry->Name), mask = Slots.size() - 1, i = hash & mask;
  for (; Slots[i].Entry != nullptr; i = (i + 1) & mask) {
    if (Slots[i].Hash == hash && Slots[i].Entry->Name == entry->Name) return;
  }
  Slots[i] = {hash, entry};
  ++Count;
}

// Twice the slots, each pair placed again by its kept hash.
void TNameIndex::Grow() {
  std::vector<TSlot> slots(Slots.empty() ? 64 : 2 * Slots.size());
  size_t mask = slots.size() - 1;
  for (const TSlot& slot : Slots) {
    if (slot.Entry == nullptr) continue;
    size_t i = slot.Hash & mask;
    while (slots[i].Entry != nullptr) i = (i + 1) & mask;
    slots[i] = slot;
  }
  Slots.swap(slots);
}

void TNameIndex::Clear() {
  Slots.clear();
  Count = 0;
}

bool TSymbolTable::Insert(std::string_view name, TSymbolKind kind, TPayload payload) {
  return Added(name, kind, payload) != nullptr;
}

TSymbol* TSymbolTable::Added(std::string_view name, TSymbolKind kind, TPayload payload) {
  char buffer[kNameLength];
  std::string_view folded = SignificantFolded(name, buffer);
  if (!BeginsWithCapital(folded)) return nullptr;
  try {
    return Appended(TSymbol{std::string(folded), nullptr, kind, payload});
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

TSymbol* TSymbolTable::Appended(TSymbol symbol) {
  size_t letter = symbol.Name[0] - 'A';
  if (Index.Empty() && Lengths[letter] == kWalkedLength) IndexAll();
  TSymbol* added = Entries.Add(std::move(symbol));
  if (!Index.Empty()) Index.Add(added);
  (Tails[letter] ? Tails[letter]->Next : Heads[letter]) = added;
  Tails[letter] = added;
  ++Lengths[letter];
  return added;
}

TSymbolTable::TSymbolTable(const TSymbolTable& other) {
  for (const TSymbol* head : other.Heads) {
    for (const TSymbol* entry = head; entry != nullptr; entry = entry->Next) {
      Appended(TSymbol{entry->Name, nullptr, entry->Kind, entry->Payload});
    }
  }
}

bool TSymbolTable::AddConstant(std::string_view name, Real48 value) {
  return Insert(name, skConstant, TPayload{value});
}

bool TSymbolTable::AddFunction(std::string_view name, arith::TUnaryFunc routine) {
  return Insert(name, skFunction, TPayload{Real48(), routine});
}

TSymbol* TSymbolTable::DefineVariable(std::string_view name, Real48 value) {
  char buffer[kNameLength];
  std::string_view folded = SignificantFolded(name, buffer);
  if (TSymbol* entry = Lookup(folded)) {
    SetVariable(entry, value);  // in place: compiled trees hold the address of Payload.Value
    return entry;
  }
  return Added(folded, skVariable, TPayload{value});  // null: a refused name is ignored
}

namespace {

// PI and the built-in functions; false when one of them could not be added.
bool AddStandardNames(TSymbolTable& table) {
  struct Builtin {
    const char* Name;
    arith::TUnaryFunc Routine;
  };
  static constexpr Builtin kBuiltins[] = {
      {"FRAC", arith::FnFrac},     {"ENT", arith::FnEnt},       {"ABS", arith::FnAbs},       {"HASARD", arith::FnHasard},
      {"ARRONDI", arith::FnArrondi}, {"RAC", arith::FnRac},     {"CAR", arith::FnCar},       {"SIN", arith::FnSin},
      {"COS", arith::FnCos},       {"TAN", arith::FnTan},       {"ARCSIN", arith::FnArcSin}, {"ARCCOS", arith::FnArcCos},
      {"ARCTAN", arith::FnArcTan}, {"ARGSH", arith::FnArgSh},   {"ARGCH", arith::FnArgCh},   {"ARGTH", arith::FnArgTh},
      {"EXP", arith::FnExp},       {"LN", arith::FnLn},         {"LOG", arith::FnLog},       {"SH", arith::FnSh},
      {"CH", arith::FnCh},         {"TH", arith::FnTh},
  };
  bool complete = table.AddConstant("PI", arith::PiValue());
  for (const Builtin& builtin : kBuiltins) complete = complete && table.AddFunction(builtin.Name, builtin.Routine);
  return complete;
}

// The standard names, made once in place: short names in the table's own
// store take no memory, so making them cannot fail.
struct TStandardNames {
  TStandardNames() : Complete(AddStandardNames(Table)) {}
  TSymbolTable Table;
  bool Complete;
};

}  // namespace

bool HasRoom(size_t bytes) noexcept {
  void* room = std::malloc(bytes);
  std::free(room);
  return room != nullptr;
}

// Each new table is a copy of the standard one, which takes the names as
// they are: every CREATEFORMULE and every CALC makes one, and folding and
// checking the names again was a sixth of a short formula's whole run.
std::unique_ptr<TSymbolTable> NewStandardTable() {
  // Sixteen times what a copy of the standard table takes (some 3 KB).
  if (!HasRoom(size_t(48) << 10)) return nullptr;
  static const TStandardNames standard;
  // A table short of a name would compile its formulas differently: without
  // the memory for every entry there is no table.
  if (!standard.Complete) return nullptr;
  try {
    return std::make_unique<TSymbolTable>(standard.Table);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

}  // namespace zorvel
