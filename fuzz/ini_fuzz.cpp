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

#include "engine_calls.h"
#include "inifile.h"
#include "scratch.h"

namespace {

using fuzz::Require;

// A line of a text, as views into it: the checks run after every write, on
// the whole text, and copying each line cost more than the writes themselves.
struct TLine {
  std::string_view Text, End;
};

// A line ends at LF, at CR LF, or at a CR alone. The next CR and the next LF
// are each searched for only once passed (find_first_of looks for both at
// every byte).
std::vector<TLine> Lines(std::string_view bytes) {
  std::vector<TLine> lines;
  size_t start = 0, cr = bytes.find('\r'), lf = bytes.find('\n');
  while (start < bytes.size()) {
    if (cr < start) cr = bytes.find('\r', start);
    if (lf < start) lf = bytes.find('\n', start);
    const size_t end = std::min(cr, lf);
    if (end == std::string_view::npos) {
      lines.push_back({bytes.substr(start), {}});
      break;
    }
    const size_t next = bytes.compare(end, 2, "\r\n") == 0 ? end + 2 : end + 1;
    lines.push_back({bytes.substr(start, end - start), bytes.substr(end, next - end)});
    start = next;
  }
  return lines;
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

// Whether a line of the text before a write is still there after it, byte
// for byte; a last line without a line end may have gained one.
bool Kept(const TLine& before, const TLine& after, bool last) {
  if (before.Text != after.Text) return false;
  return before.End == after.End || (last && before.End.empty());
}

// The write of key=value in section changed before into after by replacing
// one line, inserting the key line, or appending the section and the key
// line; every other line stays byte for byte.
void CheckOneWrite(std::string_view before, std::string_view after, const std::string& section,
                   const std::string& key_line) {
  // A byte order mark at the start stays there, before every line.
  static constexpr std::string_view kMark = "\xEF\xBB\xBF";
  if (before.substr(0, kMark.size()) == kMark) {
    Require(after.substr(0, kMark.size()) == kMark, "a write keeps the byte order mark");
    before.remove_prefix(kMark.size());
    after.remove_prefix(kMark.size());
  }
  std::vector<TLine> old_lines = Lines(before), new_lines = Lines(after);
  const size_t n = old_lines.size(), m = new_lines.size();
  size_t prefix = 0;
  while (prefix < n && prefix < m && Kept(old_lines[prefix], new_lines[prefix], prefix + 1 == n)) ++prefix;
  size_t suffix = 0;
  while (suffix < n - prefix && suffix < m - prefix &&
         Kept(old_lines[n - 1 - suffix], new_lines[m - 1 - suffix], suffix == 0)) {
    ++suffix;
  }
  using TTexts = std::vector<std::string_view>;
  TTexts removed, added;
  for (size_t i = prefix; i < n - suffix; ++i) removed.push_back(old_lines[i].Text);
  for (size_t i = prefix; i < m - suffix; ++i) added.push_back(new_lines[i].Text);
  const std::string header = "[" + section + "]";
  bool replaced = removed.size() == 1 && added == TTexts{key_line};
  bool inserted = removed.empty() && (added.empty() || added == TTexts{key_line} || added == TTexts{header, key_line});
  if (!replaced && !inserted) {
    for (std::string_view line : removed) std::fprintf(stderr, "removed: [%.*s]\n", int(line.size()), line.data());
    for (std::string_view line : added) std::fprintf(stderr, "added:   [%.*s]\n", int(line.size()), line.data());
    std::fprintf(stderr, "writing [%s] in section [%s]\n", key_line.c_str(), section.c_str());
  }
  Require(replaced || inserted, "a write changes only its own line");
}

// The text reads back as itself from its bytes, and from a file (which is
// slower: the save syncs it).
void CheckRoundTrip(const TIniDocument& ini, bool through_file) {
  Require(TIniDocument(ini.Bytes()).Bytes() == ini.Bytes(), "the text reads back from its bytes");
  if (!through_file) return;
  static const QString path = fuzz::ScratchPath("ini.ini");
  Require(ini.SaveFile(path), "the text can be saved");
  TIniDocument loaded;
  Require(loaded.LoadFile(path) && loaded.Bytes() == ini.Bytes(), "the text reads back from its file");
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
  std::map<std::pair<std::string, std::string>, std::string> written;
  std::map<std::pair<std::string, std::string>, std::pair<std::string, std::string>> names;
  std::string before = ini.Bytes();
  for (int writes = 0; writes < kMaxWrites && input.remaining_bytes() > 0; ++writes) {
    std::string section = input.ConsumeBool() ? "kwo" : Cleaned(input.ConsumeRandomLengthString(16), true);
    std::string key = Cleaned(input.ConsumeRandomLengthString(16), true);
    std::string value = Cleaned(input.ConsumeRandomLengthString(300), false);
    ini.Write(section, key, value);
    std::string after = ini.Bytes();
    CheckOneWrite(before, after, section, key + "=" + value);
    before = std::move(after);
    std::pair<std::string, std::string> id{Lower(section), Lower(key)};
    written[id] = value.substr(0, TIniDocument::kMaxValue);
    names[id] = {section, key};
  }
  CheckRoundTrip(ini, through_file);
  for (const auto& [id, value] : written) {
    const auto& [section, key] = names[id];
    Require(ini.Read(Lower(section), Lower(key), "\x01") == value, "a written value reads back");
  }
  return 0;
}
