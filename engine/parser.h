// The formula language's compiler: turns the text of one formula into an
// expression tree, resolving names through a symbol table.
//
// Recursive descent over the folded text with one character of lookahead:
//   expression = term { ('+' | '-') term }
//   term       = power { ('*' | '/' | implicit product) power }
//   power      = factor { '^' factor }            left-associative
//   factor     = operand [ '²' ]
//   operand    = '-' power | '(' expression ')' | number | name [ '(' expression ')' ]
// Only ' ' is a blank. Parsing stops at the end of the text or at an
// unmatched ')', which is ignored together with what follows it.
#ifndef KWO_ENGINE_PARSER_H_
#define KWO_ENGINE_PARSER_H_

#include <cstdint>
#include <string_view>

#include "symbols.h"
#include "tree.h"

namespace zorvel {

enum TCompileCode : uint8_t {
  ceSyntax = 1,            // kept for its text only
  ceUnknownSymbol = 2,     // kept for its text only
  ceDuplicate = 3,         // kept for its text only
  ceExpressionExpected = 4,
  ceOutOfMemory = 5,       // memory ran out, or the text nests too deeply
  ceParenthesis = 6,
  ceUnknownWord = 7,
  ceBadNumber = 8,
  ceNothingToDo = 9,
};

// Engine-global compile error code, 0 when none is pending. The parser sets
// it and never clears it: a code still pending when a parse begins makes
// that parse fail with it.
extern uint8_t CompileError;

// Nesting of parentheses, negations and function calls deeper than this is
// refused with ceOutOfMemory. Every level but the first consumes a character,
// so no text of 255 characters ever reaches it: at that depth compiling takes
// about 50 KB of stack optimised and 160 KB to 400 KB under AddressSanitizer
// unoptimised. Only longer texts, which no caller of the library can pass,
// are refused.
constexpr int kMaxNesting = 256;

// The tree of text (Windows-1252 bytes; a NUL byte ends it), or null with
// the code in CompileError when the text is empty or does not compile. The
// caller owns the tree. table may be null: every name is then unknown.
TNode* ParseFormula(std::string_view text, TSymbolTable* table);

// Windows-1252 text of CompileError ("" for 0 and above 9); resets it to 0.
std::string_view CompileErrorText();

}  // namespace zorvel

#endif  // KWO_ENGINE_PARSER_H_
