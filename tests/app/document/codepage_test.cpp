// Code page 850 <-> Windows-1252, checked against the C library's iconv tables.
#include "document/codepage.h"

#include <gtest/gtest.h>
#include <iconv.h>

#include <optional>
#include <string>

namespace {

// The one byte that iconv gives for c, or nothing when the code pages have no
// common character there.
std::optional<uint8_t> IconvChar(const char* from, const char* to, uint8_t c) {
  iconv_t cd = iconv_open(to, from);
  if (cd == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
  char in[1] = {static_cast<char>(c)};
  char out[8];
  char* inPtr = in;
  char* outPtr = out;
  size_t inLeft = 1, outLeft = sizeof out;
  const size_t done = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
  iconv_close(cd);
  if (done == static_cast<size_t>(-1) || sizeof out - outLeft != 1) return std::nullopt;
  return static_cast<uint8_t>(out[0]);
}

TEST(CodePage, SharedCharactersMatchIconvAndRoundTrip) {
  int shared = 0;
  for (int c = 0; c < 256; ++c) {
    const uint8_t ansi = static_cast<uint8_t>(c);
    const std::optional<uint8_t> oem = IconvChar("CP1252", "CP850", ansi);
    if (!oem) continue;
    ++shared;
    EXPECT_EQ(AnsiToOemChar(ansi), *oem) << "ANSI " << c;
    EXPECT_EQ(OemToAnsiChar(*oem), ansi) << "ANSI " << c;
  }
  // ASCII, the 96 characters A0..FF and the f with hook.
  EXPECT_EQ(shared, 128 + 96 + 1);
}

TEST(CodePage, CharactersWithoutCounterpartTakeALookAlike) {
  struct Case { bool toOem; uint8_t from, to; };
  const Case cases[] = {
      {true, 0x80, 'E'},   {true, 0x93, '"'},  {true, 0x96, '-'},  {true, 0x9C, 'o'},
      {true, 0x9F, 'Y'},   {true, 0x81, '?'},  {true, 0x95, 0xFA},  // bullet -> middle dot
      {false, 0xC9, '+'},  {false, 0xCD, '='}, {false, 0xBA, '|'}, {false, 0xDB, '#'},
      {false, 0xD5, 'i'},  {false, 0xC4, '-'},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.toOem ? AnsiToOemChar(c.from) : OemToAnsiChar(c.from), c.to)
        << (c.toOem ? "ANSI " : "OEM ") << int(c.from);
  }
}

TEST(CodePage, FrenchTextRoundTripsAndKeepsItsLength) {
  // àâäçéèêëîïôöùûüÿ, their capitals but Ÿ (not in code page 850), ² and °.
  const std::string ansi =
      "\xE0\xE2\xE4\xE7\xE9\xE8\xEA\xEB\xEE\xEF\xF4\xF6\xF9\xFB\xFC\xFF"
      "\xC0\xC2\xC4\xC7\xC9\xC8\xCA\xCB\xCE\xCF\xD4\xD6\xD9\xDB\xDC"
      "\xB2\xB0 SIN(X)\xB2+3*X-1/2";
  std::string text = ansi;
  AnsiToOemText(text);
  ASSERT_EQ(text.size(), ansi.size());
  EXPECT_EQ(text.substr(0, 5), "\x85\x83\x84\x87\x82");  // à â ä ç é in code page 850
  EXPECT_EQ(text.substr(31, 2), "\xFD\xF8");              // ² °
  OemToAnsiText(text);
  EXPECT_EQ(text, ansi);
}

}  // namespace
