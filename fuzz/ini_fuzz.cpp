// The INI writer: random key and value writes on a random text. Each value
// reads back, and every line that the write does not concern stays byte for
// byte; the text also survives a save to a file and a load.
#include <fuzzer/FuzzedDataProvider.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine_calls.h"
#include "inifile.h"

namespace {

using fuzz::Require;

struct TLine {
  std::string Text, End;
};

// A line ends at LF, at CR LF, or at a CR alone.
std::vector<TLine> Lines(const std::string& bytes) {
  std::vector<TLine> lines{{}};
  for (size_t i = 0; i < bytes.size(); ++i) {
    const char c = bytes[i];
    if (c != '\r' && c != '\n') {
      lines.back().Text += c;
      continue;
    }
    const bool crlf = c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n';
    lines.back().End = crlf ? "\r\n" : std::string(1, c);
    i += crlf;
    lines.push_back({});
  }
  if (lines.back().Text.empty()) lines.pop_back();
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
// for byte; a last line without LF may have gained a line end.
bool Kept(const TLine& before, const TLine& after, bool last) {
  std::string old_bytes = before.Text + before.End, new_bytes = after.Text + after.End;
  if (old_bytes == new_bytes) return true;
  return last && before.End.empty() && new_bytes.size() > old_bytes.size() &&
         new_bytes.compare(0, old_bytes.size(), old_bytes) == 0 &&
         (new_bytes.back() == '\n' || new_bytes.back() == '\r');
}

// The write of key=value in section changed before into after by replacing
// one line, inserting the key line, or appending the section and the key
// line; every other line stays byte for byte.
void CheckOneWrite(const std::string& before, const std::string& after, const std::string& section,
                   const std::string& key_line) {
  std::vector<TLine> old_lines = Lines(before), new_lines = Lines(after);
  const size_t n = old_lines.size(), m = new_lines.size();
  size_t prefix = 0;
  while (prefix < n && prefix < m && Kept(old_lines[prefix], new_lines[prefix], prefix + 1 == n)) ++prefix;
  size_t suffix = 0;
  while (suffix < n - prefix && suffix < m - prefix &&
         Kept(old_lines[n - 1 - suffix], new_lines[m - 1 - suffix], suffix == 0)) {
    ++suffix;
  }
  std::vector<std::string> removed, added;
  for (size_t i = prefix; i < n - suffix; ++i) removed.push_back(old_lines[i].Text);
  for (size_t i = prefix; i < m - suffix; ++i) added.push_back(new_lines[i].Text);
  bool replaced = removed.size() == 1 && added == std::vector<std::string>{key_line};
  bool inserted = removed.empty() && (added.empty() || added == std::vector<std::string>{key_line} ||
                                      added == std::vector<std::string>{"[" + section + "]", key_line});
  if (!replaced && !inserted) {
    for (const std::string& line : removed) std::fprintf(stderr, "removed: [%s]\n", line.c_str());
    for (const std::string& line : added) std::fprintf(stderr, "added:   [%s]\n", line.c_str());
    std::fprintf(stderr, "writing [%s] in section [%s]\n", key_line.c_str(), section.c_str());
  }
  Require(replaced || inserted, "a write changes only its own line");
}

// The text reads back as itself from its bytes, and from a file (which is
// slow: the save syncs it to disk).
void CheckRoundTrip(const TIniDocument& ini, bool through_file) {
  Require(TIniDocument(ini.Bytes()).Bytes() == ini.Bytes(), "the text reads back from its bytes");
  if (!through_file) return;
  static const QString path =
      QDir::tempPath() + "/kwo-ini-fuzz-" + QString::number(QCoreApplication::applicationPid()) + ".ini";
  Require(ini.SaveFile(path), "the text can be saved");
  TIniDocument loaded;
  Require(loaded.LoadFile(path) && loaded.Bytes() == ini.Bytes(), "the text reads back from its file");
  QFile::remove(path);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider input(data, size);
  const bool through_file = input.ConsumeIntegral<uint8_t>() < 16;
  TIniDocument ini(input.ConsumeRandomLengthString(4096));
  std::map<std::pair<std::string, std::string>, std::string> written;
  std::map<std::pair<std::string, std::string>, std::pair<std::string, std::string>> names;
  while (input.remaining_bytes() > 0) {
    std::string section = input.ConsumeBool() ? "kwo" : Cleaned(input.ConsumeRandomLengthString(16), true);
    std::string key = Cleaned(input.ConsumeRandomLengthString(16), true);
    std::string value = Cleaned(input.ConsumeRandomLengthString(300), false);
    std::string before = ini.Bytes();
    ini.Write(section, key, value);
    CheckOneWrite(before, ini.Bytes(), section, key + "=" + value);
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
