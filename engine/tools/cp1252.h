// Windows-1252, the engine's character set, and UTF-8, the terminal's.
#ifndef KWO_ENGINE_TOOLS_CP1252_H_
#define KWO_ENGINE_TOOLS_CP1252_H_

#include <string>
#include <string_view>

namespace zorvel_tools {

// Converts UTF-8 text to Windows-1252. Returns false, with a French sentence
// naming the culprit in *error, when the text is not valid UTF-8 or holds a
// character that Windows-1252 lacks; nothing is ever replaced silently.
bool Utf8ToCp1252(std::string_view utf8, std::string* out, std::string* error);

// Converts Windows-1252 text to UTF-8. The five unassigned codes 81, 8D, 8F,
// 90 and 9D become the control characters of the same number, as web
// browsers decode them.
std::string Cp1252ToUtf8(std::string_view text);

}  // namespace zorvel_tools

#endif  // KWO_ENGINE_TOOLS_CP1252_H_
