// zorvel.h's conversions, built by a C compiler, against the engine's own
// narrowing and against the system's iconv for Windows-1252.
#include "conversions.h"

#include <gtest/gtest.h>
#include <iconv.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "arith/real48.h"

namespace {

// Fills the output words before a conversion and stands in the expected words of a failure, so the
// comparison also proves that a failed conversion writes nothing.
constexpr uint16_t kUntouched = 0xBEEF;

// What the engine's narrowing gives for x, in the boundary's form.
struct Expected {
  int status;
  Real48 words;
};

// Maps the engine's three outcomes to the header's status codes; words are taken from the engine
// only when the narrowing succeeded.
Expected EngineNarrowing(double x) {
  arith::Real48 r;
  switch (arith::Narrow(x, &r)) {
    case arith::Narrowing::kOverflow: return {ZORVEL_OVERFLOW, {{kUntouched, kUntouched, kUntouched}}};
    case arith::Narrowing::kInvalid: return {ZORVEL_NOT_A_NUMBER, {{kUntouched, kUntouched, kUntouched}}};
    case arith::Narrowing::kOk: break;
  }
  Expected expected{ZORVEL_OK, {}};
  r.ToWords(expected.words.w);
  return expected;
}

// The ASSERTs return from this helper alone, so a caller's loop goes on after a mismatch; hence
// the value in the messages.
void ExpectSameAsEngine(double x) {
  Expected expected = EngineNarrowing(x);
  Real48 got = {{kUntouched, kUntouched, kUntouched}};
  int status = CFromDouble(x, &got);
  ASSERT_EQ(status, expected.status) << std::hexfloat << x;
  // Compares bits, not values, so a zero must also have the same bytes as the engine's.
  ASSERT_EQ(std::memcmp(&got, &expected.words, sizeof got), 0) << std::hexfloat << x;
  if (status == ZORVEL_OK) {
    ASSERT_EQ(CToDouble(got), arith::Real48::FromWords(got.w).ToDouble()) << std::hexfloat << x;
  }
}

double DoubleOf(uint64_t bits) {
  double x;
  std::memcpy(&x, &bits, sizeof x);
  return x;
}

TEST(HeaderConversions, RandomDoublesRoundAsTheEngineNarrows) {
  std::mt19937_64 rng(1252);
  // Wider than a Real48's own exponents, -128 to 126, so both ends of the range are crossed.
  std::uniform_int_distribution<int> exponent(-135, 135);
  for (int i = 0; i < 200000; ++i) {
    ExpectSameAsEngine(DoubleOf(rng()));  // any pattern: NaNs, infinities, denormals, huge, tiny
    double in_range = std::ldexp(std::uniform_real_distribution<double>(1, 2)(rng), exponent(rng));
    ExpectSameAsEngine(i % 2 ? in_range : -in_range);
  }
}

TEST(HeaderConversions, HalfwayCasesGoAwayFromZero) {
  std::mt19937_64 rng(48);
  for (int i = 0; i < 100000; ++i) {
    // Exponents from -125 to 124 keep the value and its neighbours in range, so the narrowing has
    // to succeed.
    double r = std::ldexp(std::uniform_real_distribution<double>(1, 2)(rng), static_cast<int>(rng() % 250) - 125);
    Real48 narrowed;
    ASSERT_EQ(CFromDouble(r, &narrowed), ZORVEL_OK);
    double low = CToDouble(narrowed);
    // A Real48 has 39 fraction bits. For low = 1 the last place is 2^-39 and half of it 2^-40,
    // which a double still holds exactly.
    double half = std::ldexp(1.0, std::ilogb(low) - 40);  // half the last place of a Real48
    for (double x : {low + half, std::nextafter(low + half, 0.0), std::nextafter(low + half, 4.0)}) {
      ExpectSameAsEngine(x);
      ExpectSameAsEngine(-x);
    }
    Real48 tie;
    CFromDouble(low + half, &tie);
    // The tie goes up by a whole last place: 1 + 2^-40 becomes 1 + 2^-39.
    ASSERT_EQ(CToDouble(tie), low + 2 * half) << std::hexfloat << low;
  }
}

TEST(HeaderConversions, Limits) {
  // The largest has exponent byte 255, and 255 - 129 = 126, with all 39 fraction bits set; the
  // smallest has exponent byte 1, and 1 - 129 = -128.
  const double largest = std::ldexp(2 - std::ldexp(1, -39), 126), smallest = std::ldexp(1, -128);
  // The last place of the largest is 2^87, so adding 2^86 is a tie and a little less rounds back
  // to it. Likewise smallest * (1 - 2^-41) lies half a place below the smallest and smallest * (1
  // - 2^-40) a whole one.
  for (double x : {0.0, -0.0, largest, -largest, largest + std::ldexp(1, 86) * (1 - 0x1p-12),
                   largest + std::ldexp(1, 86), std::ldexp(1, 127), smallest, -smallest,
                   smallest * (1 - 0x1p-41), smallest * (1 - 0x1p-40), std::ldexp(1, -129), 5e-324,
                   std::numeric_limits<double>::max(), std::numeric_limits<double>::infinity(),
                   -std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN(),
                   -std::numeric_limits<double>::quiet_NaN(), DoubleOf(0x7FF0000000000001)}) {
    ExpectSameAsEngine(x);
  }
  Real48 r;
  ASSERT_EQ(CFromDouble(largest + std::ldexp(1, 86), &r), ZORVEL_OVERFLOW);  // a tie above the largest
  // Just the lowest fraction bit is set, so a NaN has to be recognised before the low bits are
  // rounded off, or the answer would be overflow.
  ASSERT_EQ(CFromDouble(DoubleOf(0x7FF0000000000001), &r), ZORVEL_NOT_A_NUMBER);  // rounds to infinity's bits
}

TEST(HeaderConversions, EveryReal48IsItsDouble) {
  std::mt19937_64 rng(6);
  for (int i = 0; i < 200000; ++i) {
    uint64_t storage = rng();
    Real48 r = {{static_cast<uint16_t>(storage), static_cast<uint16_t>(storage >> 16),
                 static_cast<uint16_t>(storage >> 32)}};
    // Clears the exponent, the low byte of the first word, and keeps the fraction byte above it.
    // Random bits alone would give a zero once in 256 times.
    if (i % 16 == 0) r.w[0] &= 0xFF00;  // zero, whatever the other bytes
    double x = CToDouble(r);
    ASSERT_EQ(x, arith::Real48::FromWords(r.w).ToDouble());
    Real48 back;
    ASSERT_EQ(CFromDouble(x, &back), ZORVEL_OK);
    // Many bit patterns mean zero and they all come back as one, so the bytes are compared only
    // for a nonzero exponent.
    if ((r.w[0] & 0xFF) != 0) {
      ASSERT_EQ(std::memcmp(&back, &r, sizeof r), 0) << storage;
    }
  }
}

// iconv's answer for one conversion, or nothing when it refuses the input.
bool Iconv(const char* to, const char* from, std::string input, std::string* output) {
  iconv_t cd = iconv_open(to, from);
  EXPECT_NE(cd, reinterpret_cast<iconv_t>(-1));
  char buffer[16];
  // iconv moves both pointers and wants a writable input, which is why the input is passed by
  // value.
  char *in = input.data(), *out = buffer;
  size_t in_left = input.size(), out_left = sizeof buffer;
  bool ok = iconv(cd, &in, &in_left, &out, &out_left) != static_cast<size_t>(-1);
  iconv_close(cd);
  // out now points behind the last byte written, so this copies just the converted bytes.
  output->assign(buffer, out);
  return ok;
}

// The codes that Windows-1252 leaves open: iconv refuses them, while the header maps them to
// themselves in both directions.
bool Unassigned(int byte) { return byte == 0x81 || byte == 0x8D || byte == 0x8F || byte == 0x90 || byte == 0x9D; }

TEST(HeaderConversions, Windows1252AsIconvHasIt) {
  for (int byte = 0; byte < 256; ++byte) {
    uint32_t character = CCp1252Character(static_cast<uint8_t>(byte));
    std::string utf32;
    if (Unassigned(byte)) {
      EXPECT_EQ(character, static_cast<uint32_t>(byte));  // stands for itself
    } else {
      // Naming the byte order keeps iconv from putting a byte order mark before the character.
      ASSERT_TRUE(Iconv("UTF-32LE", "CP1252", std::string(1, static_cast<char>(byte)), &utf32)) << byte;
      uint32_t expected;
      std::memcpy(&expected, utf32.data(), sizeof expected);
      EXPECT_EQ(character, expected) << byte;
    }
  }
  for (uint32_t character = 0; character < 0x30000; ++character) {
    // Surrogates are not characters, and UTF-32 cannot carry them.
    if (character >= 0xD800 && character <= 0xDFFF) continue;
    std::string byte;
    bool known = Iconv("CP1252", "UTF-32LE", std::string(reinterpret_cast<const char*>(&character), 4), &byte);
    // For example 20AC, the euro sign, gives 0x80, 81 gives itself and 3BB gives -1.
    int expected = known ? static_cast<uint8_t>(byte[0]) : Unassigned(static_cast<int>(character)) ? character : -1;
    ASSERT_EQ(CCp1252Byte(character), expected) << std::hex << character;
  }
  EXPECT_EQ(CCp1252Byte(0x10FFFF), -1);
}

TEST(HeaderConversions, EveryByteComesBackThroughUtf8) {
  uint8_t text[256] = {255};
  // Starts at 1 because a zero byte would end the UTF-8 string early.
  for (int i = 1; i <= 255; ++i) text[i] = static_cast<uint8_t>(i);
  char utf8[ZORVEL_UTF8_SIZE];
  size_t length = CTextToUtf8(text, utf8);
  EXPECT_EQ(length, std::strlen(utf8));
  uint8_t back[256];
  size_t stop = 99;
  ASSERT_EQ(CTextFromUtf8(utf8, back, &stop), ZORVEL_OK);
  EXPECT_EQ(stop, length);
  EXPECT_EQ(std::memcmp(back, text, sizeof text), 0);

  uint8_t euros[256] = {255};
  std::memset(euros + 1, 0x80, 255);
  // The euro sign takes three bytes in UTF-8: 255 * 3 = 765, and the one byte left is for the
  // terminator.
  EXPECT_EQ(CTextToUtf8(euros, utf8), ZORVEL_UTF8_SIZE - 1u);  // the longest text fills the buffer
}

TEST(HeaderConversions, Utf8TextsAndTheirFailures) {
  std::string longest;
  for (int i = 0; i < 255; ++i) longest += "\xC3\xA9";
  // On success stop is the length of the UTF-8 in bytes; on failure it is the offset of the first
  // character not converted, and taken holds what came before it.
  struct Case {
    std::string utf8;
    int status;
    size_t stop;
    std::string taken;  // in Windows-1252
  } cases[] = {
      {"", ZORVEL_OK, 0, ""},
      {"2*PI", ZORVEL_OK, 4, "2*PI"},
      {"\xC3\xA9t\xC3\xA9 \xE2\x82\xAC \xC2\xB2", ZORVEL_OK, 12, "\xE9t\xE9 \x80 \xB2"},
      {"\xC2\x81", ZORVEL_OK, 2, "\x81"},
      {longest, ZORVEL_OK, 510, std::string(255, '\xE9')},
      {longest + "x", ZORVEL_TOO_LONG, 510, std::string(255, '\xE9')},
      {"1+\xCE\xBB", ZORVEL_NOT_IN_CP1252, 2, "1+"},       // lambda
      {"a\xF0\x9F\x98\x80", ZORVEL_NOT_IN_CP1252, 1, "a"},  // beyond the basic plane
      {"a\x80", ZORVEL_NOT_UTF8, 1, "a"},                   // a stray continuation byte
      {"ab\xC3", ZORVEL_NOT_UTF8, 2, "ab"},                 // cut short by the end
      {"\xE2\x82x", ZORVEL_NOT_UTF8, 0, ""},                // cut short by another character
      {"\xC0\x80", ZORVEL_NOT_UTF8, 0, ""},                 // overlong
      {"\xE0\x80\xAF", ZORVEL_NOT_UTF8, 0, ""},             // overlong
      {"\xED\xA0\x80", ZORVEL_NOT_UTF8, 0, ""},             // a surrogate
      {"\xF4\x90\x80\x80", ZORVEL_NOT_UTF8, 0, ""},         // above 10FFFF
      {"\xF8\x88\x80\x80\x80", ZORVEL_NOT_UTF8, 0, ""},
      {"r\xE9sum\xE9", ZORVEL_NOT_UTF8, 1, "r"},            // Latin-1, not UTF-8
  };
  for (const Case& c : cases) {
    uint8_t text[256];
    // The fill makes sure that the length byte is written on failures too, even when nothing was
    // taken.
    std::memset(text, 0xAA, sizeof text);
    size_t stop = 9999;
    EXPECT_EQ(CTextFromUtf8(c.utf8.c_str(), text, &stop), c.status) << c.utf8;
    EXPECT_EQ(stop, c.stop) << c.utf8;
    EXPECT_EQ(std::string(reinterpret_cast<char*>(text + 1), text[0]), c.taken) << c.utf8;
    EXPECT_EQ(CTextFromUtf8(c.utf8.c_str(), text, nullptr), c.status) << c.utf8;  // stop is optional
  }
}

}  // namespace
