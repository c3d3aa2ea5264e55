// INI texts in memory: lookups, changes that keep every other line, and their files.
#include "document/inifile.h"

#include <algorithm>
#include <string_view>

#include "document/filereplace.h"

namespace {

constexpr std::size_t npos = std::string::npos;

const std::string kByteOrderMark = "\xEF\xBB\xBF";
// Indexed by TLineEnd, so the order must be that of its values: parsing steps over a line end by
// these sizes, and Bytes writes these strings back.
const std::string_view kLineEnds[4] = {"", "\n", "\r", "\r\n"};

// Sets *error to error when asked; true when error is 0.
bool Succeeded(int error, int* out) {
  if (out) *out = error;
  return error == 0;
}

// Views into the lines, so that a lookup allocates nothing.
std::string_view Trim(std::string_view text) {
  const std::size_t first = text.find_first_not_of(" \t");
  // Empty or blank text ends here, since substr would throw on a start of npos.
  if (first == npos) return std::string_view();
  const std::size_t last = text.find_last_not_of(" \t");
  return text.substr(first, last - first + 1);
}

// Bytes outside A..Z are returned as they are, so names with accented letters match only when
// those bytes are equal.
char LowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
  }
  return true;
}

// True for a "[name]" line; name is what the brackets hold, trimmed.
// Trimmed only where asked: every lookup tests each line of its section.
bool IsSectionHeader(std::string_view line, std::string_view* name = nullptr) {
  // Whatever follows the first ']' is ignored: "[a] x" is the header of a. A line "[a" without the
  // bracket is no header and does not end a section.
  const std::size_t open = line.find_first_not_of(" \t");
  if (open == npos || line[open] != '[') return false;
  const std::size_t close = line.find(']', open);
  if (close == npos) return false;
  if (name) *name = Trim(line.substr(open + 1, close - open - 1));
  return true;
}

// True for a "key=value" line; key is trimmed.
bool KeyOf(std::string_view line, std::string_view& key) {
  // The first '=' divides the line, so "a=b=c" has the key a and the value "b=c". In "; a=1" the
  // key is "; a", which a lookup of a does not match.
  const std::size_t equal = line.find('=');
  if (equal == npos) return false;
  key = Trim(line.substr(0, equal));
  return true;
}

// The value of a "key=value" line, trimmed.
std::string_view ValueOf(std::string_view line) { return Trim(line.substr(line.find('=') + 1)); }

bool IsHexDigit(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// "0x" and 1..8 hex digits; 0xFFFFFFFF is -1.
bool ParseHex(const std::string& text, int32_t& value) {
  // The length limit leaves at most eight digits, all checked below, so stoul neither throws nor
  // exceeds 32 bits.
  if (text.size() < 3 || text.size() > 10 || text[0] != '0' || LowerAscii(text[1]) != 'x') return false;
  for (std::size_t i = 2; i < text.size(); ++i) {
    if (!IsHexDigit(text[i])) return false;
  }
  value = static_cast<int32_t>(std::stoul(text.substr(2), nullptr, 16));
  return true;
}

// [+-] and decimal digits, within the range of int32_t.
bool ParseDecimal(const std::string& text, int32_t& value) {
  const std::size_t digits = (!text.empty() && (text[0] == '+' || text[0] == '-')) ? 1 : 0;
  // Ten digits always fit a long long, so stoll cannot throw. An eleventh is refused even when it
  // is a leading zero.
  if (text.size() == digits || text.size() - digits > 10) return false;
  for (std::size_t i = digits; i < text.size(); ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
  }
  const long long number = std::stoll(text);
  // Ten digits can still be too many for the result: 4294967295 gets this far and is refused.
  if (number < INT32_MIN || number > INT32_MAX) return false;
  value = static_cast<int32_t>(number);
  return true;
}

}  // namespace

// Text holds the bytes after the mark; each line is a place in it.
TIniDocument::TIniDocument(const std::string& bytes) {
  const bool marked = bytes.compare(0, kByteOrderMark.size(), kByteOrderMark) == 0;
  // The mark is kept apart because it would hide a '[' at the start of the first line; Bytes puts
  // it back in front.
  Mark = bytes.substr(0, marked ? kByteOrderMark.size() : 0);
  Text = bytes.substr(Mark.size());
  Lines.reserve(static_cast<std::size_t>(std::count(Text.begin(), Text.end(), '\n')) + 1);
  std::size_t start = 0;
  while (start < Text.size()) {
    std::size_t end = Text.find_first_of("\r\n", start);
    TLineEnd kind = leNone;
    if (end == npos) {
      end = Text.size();
    } else {
      // compare stops at the end of Text, so a CR as the very last byte is simply unequal to CR LF
      // and counts as leCr.
      kind = Text.compare(end, 2, "\r\n") == 0 ? leCrLf : Text[end] == '\r' ? leCr : leLf;
    }
    Lines.push_back({static_cast<uint32_t>(start), static_cast<uint32_t>(end - start), kind});
    // For "a\r\nb" the first line is at 0 with length 1 and the next starts at 3, ending as
    // leNone. A line end at the very end of Text adds no empty line after it.
    start = end + kLineEnds[kind].size();
  }
}

// The view points into Text and must not be used after NewLine, which may move those bytes.
std::string_view TIniDocument::TextOf(const TLine& line) const {
  return std::string_view(Text).substr(line.Start, line.Length);
}

// Text only grows here: the bytes of replaced or removed lines stay in it unused, so the places
// held by the other lines remain right. The caller puts the returned line into Lines.
TIniDocument::TLine TIniDocument::NewLine(const std::string& text, TLineEnd end) {
  const TLine line{static_cast<uint32_t>(Text.size()), static_cast<uint32_t>(text.size()), end};
  Text += text;
  return line;
}

bool TIniDocument::LoadFile(const QString& fileName, int* error) {
  std::string bytes;
  // bytes is empty after a failed read, so the document then becomes empty rather than keeping its
  // former lines.
  const bool ok = Succeeded(ReadRegularFile(fileName, kMaxFileSize, bytes), error);
  *this = TIniDocument(bytes);
  return ok;
}

bool TIniDocument::SaveFile(const QString& fileName, int* error) const {
  return Succeeded(ReplaceFile(fileName, Bytes()), error);
}

bool TIniDocument::HasSection(const std::string& section) const { return FindSection(section) != npos; }

std::string TIniDocument::Read(const std::string& section, const std::string& key,
                               const std::string& defaultValue) const {
  const std::size_t header = FindSection(section);
  if (header == npos) return defaultValue;
  const std::size_t line = FindKey(header, key);
  if (line == npos) return defaultValue;
  // FindKey has only accepted a line with '=', which ValueOf relies on. The value is trimmed first
  // and then cut to kMaxValue bytes.
  return std::string(ValueOf(TextOf(Lines[line])).substr(0, kMaxValue));
}

int32_t TIniDocument::ReadInteger(const std::string& section, const std::string& key,
                                  int32_t defaultValue) const {
  // A missing key reads as empty text, which both parsers refuse, so it gives defaultValue just as
  // a malformed number does.
  const std::string text = Read(section, key, std::string());
  int32_t value = 0;
  return (ParseHex(text, value) || ParseDecimal(text, value)) ? value : defaultValue;
}

void TIniDocument::Remove(const std::string& section, const std::string& key) {
  const std::size_t header = FindSection(section);
  if (header == npos) return;
  // The search starts again after each erase because the indices have shifted; repeated keys of
  // the section thus all go. A later section of the same name is not touched.
  for (std::size_t line = FindKey(header, key); line != npos; line = FindKey(header, key)) {
    Lines.erase(Lines.begin() + static_cast<std::ptrdiff_t>(line));
  }
}

void TIniDocument::Write(const std::string& section, const std::string& key,
                         const std::string& value) {
  const std::string text = key + "=" + value;
  std::size_t header = FindSection(section);
  if (header == npos) {
    // The new header goes to the very end, which makes it the last line and gives its index below.
    InsertLine(Lines.size(), "[" + section + "]");
    header = Lines.size() - 1;
  }
  const std::size_t line = FindKey(header, key);
  if (line != npos) {
    // Only the first line with this key changes, the one that Read finds, and it keeps its own
    // line end. Spaces around the old key or value are not kept.
    Lines[line] = NewLine(text, Lines[line].End);
  } else {
    InsertLine(SectionEnd(header), text);
  }
}

std::string TIniDocument::Bytes() const {
  // Adding up the sizes first lets the text be built in one allocation. Without changes the result
  // is the very bytes that were parsed.
  std::size_t size = Mark.size();
  for (const TLine& line : Lines) size += line.Length + kLineEnds[line.End].size();
  std::string bytes;
  bytes.reserve(size);
  bytes += Mark;
  for (const TLine& line : Lines) {
    bytes += TextOf(line);
    bytes += kLineEnds[line.End];
  }
  return bytes;
}

// The first section of that name wins, and npos means none.
std::size_t TIniDocument::FindSection(const std::string& section) const {
  std::string_view name;
  for (std::size_t i = 0; i < Lines.size(); ++i) {
    if (IsSectionHeader(TextOf(Lines[i]), &name) && SameName(name, section)) return i;
  }
  return npos;
}

std::size_t TIniDocument::FindKey(std::size_t header, const std::string& key) const {
  std::string_view name;
  // The next header of any name ends the search, so the keys of a later section are never taken
  // for those of this one.
  for (std::size_t i = header + 1; i < Lines.size() && !IsSectionHeader(TextOf(Lines[i])); ++i) {
    if (KeyOf(TextOf(Lines[i]), name) && SameName(name, key)) return i;
  }
  return npos;
}

// The place after the last line that is not blank, so that a new key goes before the blank lines
// that part two sections. With the header at 0, "a=1" at 1, a blank line at 2 and a header at 3,
// it is 2.
std::size_t TIniDocument::SectionEnd(std::size_t header) const {
  std::size_t end = header + 1;
  for (std::size_t i = header + 1; i < Lines.size() && !IsSectionHeader(TextOf(Lines[i])); ++i) {
    if (!Trim(TextOf(Lines[i])).empty()) end = i + 1;
  }
  return end;
}

void TIniDocument::InsertLine(std::size_t index, const std::string& text) {
  // The same end serves the new line and a last line that had none: adding "k=1" to a lone "[a]"
  // gives "[a]\r\nk=1\r\n".
  const TLineEnd end = NewLineEnd();
  // Only the last line can lack a line end; it needs one before a line follows it.
  if (index == Lines.size() && !Lines.empty() && Lines.back().End == leNone) Lines.back().End = end;
  // A lone CR followed by an empty LF line would read back as one CR LF.
  const bool joins = end == leCr && index < Lines.size() && Lines[index].Length == 0 && Lines[index].End == leLf;
  Lines.insert(Lines.begin() + static_cast<std::ptrdiff_t>(index), NewLine(text, joins ? leCrLf : end));
}

TIniDocument::TLineEnd TIniDocument::NewLineEnd() const {
  // The first line decides for the whole text, even where later ends differ. An empty text, or a
  // single line without an end, gets CR LF.
  return (Lines.empty() || Lines.front().End == leNone) ? leCrLf : Lines.front().End;
}
