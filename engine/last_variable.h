// The entry that a formula's last DefineVariable reached, by the name as it
// was given (before folding), so that the caller's next value for the same
// name, given before every evaluation, needs no folding and no lookup.
//
// Sound because an entry never moves nor goes away while its table lives,
// and a lookup of the same name always finds the same entry (new entries go
// to the end of their list).
#ifndef KWO_ENGINE_LAST_VARIABLE_H_
#define KWO_ENGINE_LAST_VARIABLE_H_

#include <cstdint>
#include <cstring>
#include <string_view>

#include "symbols.h"

namespace zorvel {

class TLastVariable {
 public:
  // The entry remembered for name (its first kNameLength characters), or
  // null.
  TSymbol* Find(std::string_view name) const {
    size_t length = name.size() < kNameLength ? name.size() : kNameLength;
    return length == Length && SameChars(name.data(), Name, length) ? Entry : nullptr;
  }

  // Remembers entry (null: nothing) as the one name reached.
  void Remember(std::string_view name, TSymbol* entry) {
    name = name.substr(0, kNameLength);
    Length = static_cast<uint8_t>(name.size());
    std::memcpy(Name, name.data(), name.size());
    Entry = entry;
  }

 private:
  template <typename Word>
  static bool SameWord(const char* a, const char* b) {
    Word x, y;
    std::memcpy(&x, a, sizeof x);
    std::memcpy(&y, b, sizeof y);
    return x == y;
  }

  // The first n (at most kNameLength) characters of a and b are equal,
  // compared by a few overlapping words that stay within the n characters:
  // a library call costs more than the whole comparison of a short name.
  // Shortest first: most names are one letter.
  static bool SameChars(const char* a, const char* b, size_t n) {
    if (n < 2) return n == 0 || a[0] == b[0];
    if (n < 4) return SameWord<uint16_t>(a, b) && SameWord<uint16_t>(a + n - 2, b + n - 2);
    if (n < 8) return SameWord<uint32_t>(a, b) && SameWord<uint32_t>(a + n - 4, b + n - 4);
    return SameWord<uint64_t>(a, b) && SameWord<uint64_t>(a + n - 8, b + n - 8) &&
           (n <= 16 || SameWord<uint64_t>(a + 8, b + 8));
  }

  uint8_t Length = 0;
  char Name[kNameLength] = {};
  TSymbol* Entry = nullptr;
};

}  // namespace zorvel

#endif  // KWO_ENGINE_LAST_VARIABLE_H_
