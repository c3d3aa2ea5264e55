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
    name = name.substr(0, kNameLength);
    return name == std::string_view(Name, Length) ? Entry : nullptr;
  }

  // Remembers entry (null: nothing) as the one name reached.
  void Remember(std::string_view name, TSymbol* entry) {
    name = name.substr(0, kNameLength);
    Length = static_cast<uint8_t>(name.size());
    std::memcpy(Name, name.data(), name.size());
    Entry = entry;
  }

 private:
  uint8_t Length = 0;
  char Name[kNameLength] = {};
  TSymbol* Entry = nullptr;
};

}  // namespace zorvel

#endif  // KWO_ENGINE_LAST_VARIABLE_H_
