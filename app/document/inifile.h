// An INI text held in memory: read a file's bytes once, query and change keys,
// then write the whole new content at once.
//
// Reading: a line "[name]" opens section name; inside a section, a line
// "key=value" defines key (the first '=' separates them). Blanks (spaces and
// tabs) around section names, keys and values are ignored. Section and key
// names compare without regard to ASCII letter case; the first section and the
// first key of a name found win. Other lines (comments, blank lines, text
// before the first section) are kept but mean nothing. CRLF, LF and a lone CR
// end lines. A UTF-8 byte order mark at the start is skipped (and kept).
//
// Writing a key replaces the text of that key's line, or inserts the key after
// the last non-blank line of its section, or appends the section and the key
// at the end. Removing a key takes its lines out. Every other line, line ends
// included, stays byte for byte. New lines take the line end of the text's
// first line (CRLF for a new text).
//
// The bytes are held once, each line as a place in them (12 bytes a line): a
// file of 64 MB of blank lines takes some 0.8 GB.
#ifndef KWO_APP_DOCUMENT_INIFILE_H_
#define KWO_APP_DOCUMENT_INIFILE_H_

#include <QString>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class TIniDocument {
 public:
  // The longest value that Read returns; longer values are cut.
  static constexpr std::size_t kMaxValue = 255;
  // The largest file that LoadFile reads: far beyond any document (they take
  // a few hundred bytes), it stops a device or a runaway file.
  static constexpr qint64 kMaxFileSize = qint64(64) << 20;

  TIniDocument() = default;
  explicit TIniDocument(const std::string& bytes);

  // Replaces the content with fileName's bytes. Returns false and leaves the
  // document empty when the file is missing, cannot be read, is no regular
  // file (a FIFO or device is never waited on) or is larger than
  // kMaxFileSize; *error then tells why (ReadRegularFile).
  bool LoadFile(const QString& fileName, int* error = nullptr);

  // ReplaceFile(fileName, Bytes()): false on a failure, the reason in *error.
  bool SaveFile(const QString& fileName, int* error = nullptr) const;

  // Whether a section of that name is there.
  bool HasSection(const std::string& section) const;

  // The value of key in section, or defaultValue when either is absent.
  std::string Read(const std::string& section, const std::string& key,
                   const std::string& defaultValue) const;

  // The value of key read as a 32-bit integer: [+-]decimal digits, or '0x'
  // (either case) and 1 to 8 hexadecimal digits. defaultValue when the key is
  // absent or its value is not such an integer (also when out of range).
  int32_t ReadInteger(const std::string& section, const std::string& key,
                      int32_t defaultValue) const;

  // Sets key in section to value. key and value hold no line end.
  void Write(const std::string& section, const std::string& key, const std::string& value);

  // Removes every line of key in section (the first section of that name,
  // the one that is read); every other line stays.
  void Remove(const std::string& section, const std::string& key);

  // The whole text, ready to be written to a file.
  std::string Bytes() const;

 private:
  // The line ends, as indexes into kLineEnds.
  enum TLineEnd : uint8_t { leNone, leLf, leCr, leCrLf };
  // A line's text (without its line end) at [Start, Start + Length) of Text.
  struct TLine {
    uint32_t Start = 0, Length = 0;
    TLineEnd End = leNone;  // leNone for a last line without one
  };

  std::string_view TextOf(const TLine& line) const;
  // A line of text (a key written): its bytes appended to Text.
  TLine NewLine(const std::string& text, TLineEnd end);

  // Index of the header line of section, or npos.
  std::size_t FindSection(const std::string& section) const;
  // Index of key's line among the lines after header, within its section, or npos.
  std::size_t FindKey(std::size_t header, const std::string& key) const;
  // Index one past the last non-blank line of the section opened at header.
  std::size_t SectionEnd(std::size_t header) const;
  void InsertLine(std::size_t index, const std::string& text);
  TLineEnd NewLineEnd() const;

  std::string Mark;  // the byte order mark the text started with, if any
  // The bytes read, then the text of every line written since.
  std::string Text;
  std::vector<TLine> Lines;
};

#endif  // KWO_APP_DOCUMENT_INIFILE_H_
