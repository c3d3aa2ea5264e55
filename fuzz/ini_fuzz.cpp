// The INI writer: random key and value writes on a random text. Each value
// reads back, and every line that the write does not concern stays byte for
// byte; the text also survives a save to a file and a load.
#include <fuzzer/FuzzedDataProvider.h>

#include <QFile>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "document/inifile.h"
#include "engine_calls.h"
#include "scratch.h"

namespace {

using fuzz::Require;

// A line of a text, as offsets into it: the checks run after every write, on
// the whole text, and copying each line cost more than the writes themselves.
struct TLine {
  size_t Start, Length, EndLength;
};

// A line ends at LF, at CR LF, or at a CR alone. The next CR and the next LF
// are each searched for only once passed (find_first_of looks for both at
// every byte). lines keeps its memory from one text to the next.
void SplitLines(std::string_view bytes, std::vector<TLine>& lines) {
  lines.clear();
  size_t start = 0, cr = bytes.find('\r'), lf = bytes.find('\n');
  while (start < bytes.size()) {
    if (cr < start) cr = bytes.find('\r', start);
    if (lf < start) lf = bytes.find('\n', start);
    const size_t end = std::min(cr, lf);
    if (end == std::string_view::npos) {
      lines.push_back({start, bytes.size() - start, 0});
      break;
    }
    const size_t next = bytes.compare(end, 2, "\r\n") == 0 ? end + 2 : end + 1;
    lines.push_back({start, end - start, next - end});
    start = next;
  }
}

// A name or value as the document writes them: no line end, no blank at
// either end; a name is not empty and holds no '=', ']' or leading '['.
std::string Cleaned(std::string text, bool name) {
  std::string out;
  for (char c : text) {
    if (c == '\r' || c == '\n' || (name && (c == '=' || c == ']'))) continue;
    out += c;
  }
  size_t first = out.find_first_not_of(" \t");
  if (first == std::string::npos) return name ? "k" : "";
  out = out.substr(first, out.find_last_not_of(" \t") - first + 1);
  if (name && out[0] == '[') out[0] = 'k';
  return out;
}

std::string Lower(std::string text) {
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return text;
}

// The lines of the texts around each write: those after one write are those
// before the next, split once.
class TWriteCheck {
 public:
  void Start() { OldSplit = false; }
  // The write of key=value in section changed before into after by replacing
  // one line, inserting the key line, or appending the section and the key
  // line; every other line stays byte for byte.
  void Check(std::string_view before, std::string_view after, const std::string& section,
             const std::string& key_line);

 private:
  // Whether line i of the text before is line j after, byte for byte; a last
  // line without a line end may have gained one.
  bool Kept(size_t i, size_t j) const;
  void Report(size_t prefix, size_t suffix, const std::string& section, const std::string& key_line) const;

  std::string_view Before, After;
  std::vector<TLine> Old, New;
  bool OldSplit = false, OldMarked = false;  // Old holds before's lines, with or without the mark
};

// Without substr's range check: the offsets are the text's own, and that
// check went through the comparison hooks at every line.
std::string_view TextOf(std::string_view bytes, const TLine& line) {
  return std::string_view(bytes.data() + line.Start, line.Length);
}

std::string_view EndOf(std::string_view bytes, const TLine& line) {
  return std::string_view(bytes.data() + line.Start + line.Length, line.EndLength);
}

bool TWriteCheck::Kept(size_t i, size_t j) const {
  if (TextOf(Before, Old[i]) != TextOf(After, New[j])) return false;
  return EndOf(Before, Old[i]) == EndOf(After, New[j]) || (i + 1 == Old.size() && Old[i].EndLength == 0);
}

bool IsHeader(std::string_view line, const std::string& section) {
  return line.size() == section.size() + 2 && line.front() == '[' && line.back() == ']' &&
         line.substr(1, section.size()) == section;
}

void TWriteCheck::Check(std::string_view before, std::string_view after, const std::string& section,
                        const std::string& key_line) {
  // A byte order mark at the start stays there, before every line.
  static constexpr std::string_view kMark = "\xEF\xBB\xBF";
  const bool marked = before.substr(0, kMark.size()) == kMark;
  if (marked) {
    Require(after.substr(0, kMark.size()) == kMark, "a write keeps the byte order mark");
    before.remove_prefix(kMark.size());
    after.remove_prefix(kMark.size());
  }
  Before = before;
  After = after;
  if (!OldSplit || marked != OldMarked) SplitLines(before, Old);
  SplitLines(after, New);
  const size_t n = Old.size(), m = New.size();
  size_t prefix = 0;
  while (prefix < n && prefix < m && Kept(prefix, prefix)) ++prefix;
  size_t suffix = 0;
  while (suffix < n - prefix && suffix < m - prefix && Kept(n - 1 - suffix, m - 1 - suffix)) ++suffix;
  const size_t removed = n - prefix - suffix, added = m - prefix - suffix;
  auto added_line = [&](size_t k) { return TextOf(after, New[prefix + k]); };
  bool replaced = removed == 1 && added == 1 && added_line(0) == key_line;
  bool inserted = removed == 0 && (added == 0 || (added == 1 && added_line(0) == key_line) ||
                                   (added == 2 && IsHeader(added_line(0), section) && added_line(1) == key_line));
  if (!replaced && !inserted) Report(prefix, suffix, section, key_line);
  Require(replaced || inserted, "a write changes only its own line");
  Old.swap(New);
  OldSplit = true;
  OldMarked = marked;
}

void TWriteCheck::Report(size_t prefix, size_t suffix, const std::string& section, const std::string& key_line) const {
  auto print = [](const char* what, std::string_view bytes, const std::vector<TLine>& lines, size_t from, size_t to) {
    for (size_t i = from; i < to; ++i) {
      std::string_view line = TextOf(bytes, lines[i]);
      std::fprintf(stderr, "%s[%.*s]\n", what, int(line.size()), line.data());
    }
  };
  print("removed: ", Before, Old, prefix, Old.size() - suffix);
  print("added:   ", After, New, prefix, New.size() - suffix);
  std::fprintf(stderr, "writing [%s] in section [%s]\n", key_line.c_str(), section.c_str());
}

// The text, whose bytes are given as taken after its last write, reads back
// as itself from its bytes, and from a file (which is slower: the save syncs
// it).
void CheckRoundTrip(const TIniDocument& ini, const std::string& bytes, bool through_file) {
  Require(TIniDocument(bytes).Bytes() == bytes, "the text reads back from its bytes");
  if (!through_file) return;
  static const QString path = fuzz::ScratchPath("ini.ini");
  Require(ini.SaveFile(path), "the text can be saved");
  TIniDocument loaded;
  Require(loaded.LoadFile(path) && loaded.Bytes() == bytes, "the text reads back from its file");
  QFile::remove(path);
}

// Writes made on one text: each is checked over the whole text, and inputs
// of hundreds of tiny writes ran a thousand inputs a second.
constexpr int kMaxWrites = 16;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider input(data, size);
  const bool through_file = input.ConsumeIntegral<uint8_t>() < 16;
  TIniDocument ini(input.ConsumeRandomLengthString(4096));
  // Each key written, as its folded names: the value last written and the names as written.
  struct TWritten {
    std::string Value, Section, Key;
  };
  std::map<std::pair<std::string, std::string>, TWritten> written;
  static TWriteCheck check;
  check.Start();
  std::string before = ini.Bytes();
  for (int writes = 0; writes < kMaxWrites && input.remaining_bytes() > 0; ++writes) {
    std::string section = input.ConsumeBool() ? "kwo" : Cleaned(input.ConsumeRandomLengthString(16), true);
    std::string key = Cleaned(input.ConsumeRandomLengthString(16), true);
    std::string value = Cleaned(input.ConsumeRandomLengthString(300), false);
    ini.Write(section, key, value);
    std::string after = ini.Bytes();
    check.Check(before, after, section, key + "=" + value);
    before.swap(after);
    value.resize(std::min(value.size(), TIniDocument::kMaxValue));
    written[{Lower(section), Lower(key)}] = {std::move(value), std::move(section), std::move(key)};
  }
  CheckRoundTrip(ini, before, through_file);  // before: the text after the last write
  for (const auto& [id, last] : written) {
    Require(ini.Read(Lower(last.Section), Lower(last.Key), "\x01") == last.Value, "a written value reads back");
  }
  return 0;
}
