// The names a formula's text can use: the constant PI, the 22 built-in
// functions and the caller's variables, in 26 lists chosen by initial letter.
//
// Names are Windows-1252 bytes, folded to capitals (FoldChar) and cut to
// their first 20 characters, so that formula text is case-insensitive. An
// entry never moves while its table lives: a compiled variable node keeps a
// pointer to the entry's Payload.Value and reads it at every evaluation.
#ifndef KWO_ENGINE_SYMBOLS_H_
#define KWO_ENGINE_SYMBOLS_H_

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "arith/primitives.h"
#include "arith/real48.h"

namespace zorvel {

using arith::Real48;

// Only the first kNameLength characters of a name are significant.
constexpr size_t kNameLength = 20;

enum TSymbolKind : uint8_t {
  skConstant = 1,
  skVariable = 2,
  skFunction = 3,
};

// Value for constants and variables, Func for functions.
struct TPayload {
  Real48 Value;
  arith::TUnaryFunc Func = nullptr;
};

struct TSymbol {
  std::string Name;         // folded, 1..20 characters, begins with 'A'..'Z'
  TSymbol* Next = nullptr;  // next entry of the same initial letter
  TSymbolKind Kind = skVariable;
  TPayload Payload;
};

// Where a table's entries live, never moving: the first kInline (the
// standard names and a few variables) in the store itself, the others in
// blocks of kBlock. Every engine call that makes a table (each formula, each
// CALC) then allocates once instead of once per name; blocks small enough
// for the heap to reuse keep a table of many names as fast to fill again.
class TSymbolStore {
 public:
  TSymbolStore() = default;
  TSymbolStore(const TSymbolStore&) = delete;
  TSymbolStore& operator=(const TSymbolStore&) = delete;

  // A new entry holding symbol. Throws std::bad_alloc, adding nothing.
  TSymbol* Add(TSymbol symbol);

 private:
  static constexpr size_t kInline = 32, kBlock = 256;

  TSymbol Inline[kInline];
  size_t InlineUsed = 0;
  std::vector<std::unique_ptr<TSymbol[]>> Blocks;
  size_t BlockUsed = kBlock;  // of the last block; kBlock: a new one is needed
};

// The first entry of each name, by hash: open addressing over (hash, entry)
// pairs held together, so that a probe reads an entry only when its hash
// matches.
class TNameIndex {
 public:
  bool Empty() const { return Count == 0; }
  TSymbol* Find(std::string_view name) const;
  // Indexes entry unless its name is indexed already (the first entry
  // stays). Throws std::bad_alloc, leaving the index as it was.
  void Add(TSymbol* entry);
  void Clear();

 private:
  struct TSlot {
    size_t Hash = 0;
    TSymbol* Entry = nullptr;  // null: free
  };
  static size_t HashOf(std::string_view name) { return std::hash<std::string_view>{}(name); }
  void Grow();

  std::vector<TSlot> Slots;  // a power of two of them, at most half used
  size_t Count = 0;
};

class TSymbolTable {
 public:
  TSymbolTable() = default;  // all 26 lists empty
  // The same lists in the same order, in entries of its own. Throws
  // std::bad_alloc.
  TSymbolTable(const TSymbolTable& other);
  TSymbolTable& operator=(const TSymbolTable&) = delete;

  // The entry of a name that is already folded (cut to 20 characters), or
  // null when there is none or the name does not begin with 'A'..'Z': the
  // first of its letter's list to have the name.
  TSymbol* Lookup(std::string_view name) const;

  // Appends a new entry at the end of its letter's list, without looking for
  // an existing one. False when the folded name is empty or does not begin
  // with 'A'..'Z', or when memory runs out.
  bool Insert(std::string_view name, TSymbolKind kind, TPayload payload);
  bool AddConstant(std::string_view name, Real48 value);
  bool AddFunction(std::string_view name, arith::TUnaryFunc routine);

  // Makes the name a variable holding value: an existing entry of any kind
  // is turned into one in place, otherwise one is inserted. Returns the
  // entry, or null for a refused name, which is ignored.
  TSymbol* DefineVariable(std::string_view name, Real48 value);

  // What DefineVariable does to the entry a name has.
  static void SetVariable(TSymbol* entry, Real48 value) {
    entry->Kind = skVariable;
    entry->Payload.Value = value;
  }

  TSymbol* Heads[26] = {};  // indexed by initial letter 'A'..'Z'

 private:
  // Beside the lists, so that a table of many names stays fast to look up
  // and to add to: the last entry of each list, and, once a list has grown
  // beyond a short walk, every name's first entry by hash.
  static constexpr size_t kWalkedLength = 16;

  // Insert, giving the new entry (null when refused).
  TSymbol* Added(std::string_view name, TSymbolKind kind, TPayload payload);
  // Links symbol, whose name is folded and begins with 'A'..'Z', at the end
  // of its list. Throws std::bad_alloc.
  TSymbol* Appended(TSymbol symbol);
  void IndexAll();

  TSymbol* Tails[26] = {};
  size_t Lengths[26] = {};
  TNameIndex Index;  // empty until a list is long
  TSymbolStore Entries;
};

// Whether `bytes` can be had now, tried with malloc and given back: at the
// tightest memory limits the runtime has no reserve left to throw
// std::bad_alloc with, and a throw would end the process, so a call that
// allocates as it goes asks first for more than it takes.
bool HasRoom(size_t bytes) noexcept;

// A table holding PI and the built-in functions, or null when memory runs out.
std::unique_ptr<TSymbolTable> NewStandardTable();

// Capitals for 'a'..'z' and for the French accented lower-case letters
// à ç è é ê ë î ï ô ö ù û ü (Windows-1252); every other byte unchanged.
char FoldChar(char c);

// FoldChar applied to every character.
std::string FoldText(std::string_view text);

}  // namespace zorvel

#endif  // KWO_ENGINE_SYMBOLS_H_
