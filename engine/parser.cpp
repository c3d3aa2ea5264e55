#include "parser.h"

#include <algorithm>
#include <iterator>
#include <new>
#include <string>

#include "arith/decimal.h"

namespace zorvel {

uint8_t CompileError = 0;

namespace {

constexpr unsigned char kSquare = 0xB2;  // '²' in Windows-1252
constexpr int kMaxExponent = 63;

bool IsDigit(unsigned char c) { return c >= '0' && c <= '9'; }
bool IsLetter(unsigned char c) { return c >= 'A' && c <= 'Z'; }
bool Failed() { return CompileError != 0; }

// The levels hold their subtrees by plain pointers, which keeps every frame
// of the recursion small; each failure path disposes what it holds.
TNode* Discard(TNode* built) {
  delete built;
  return nullptr;
}

TNode* Fail(uint8_t code, TNode* built = nullptr) {
  CompileError = code;
  return Discard(built);
}

// Allocation failures end the parse with ceOutOfMemory rather than unwinding
// through the levels.
template <class TKind, class TArg>
TNode* NewNode(TArg arg) {
  try {
    return new TKind(arg);
  } catch (const std::bad_alloc&) {
    return Fail(ceOutOfMemory);
  }
}

// Both take their operands over, and dispose them when no node can be made.
TNode* MakeFunc(arith::TUnaryFunc func, TNode* operand) {
  TNode* node = NewNode<TFuncNode>(func);
  if (node == nullptr) return Discard(operand);
  node->SetChild(operand, 1);
  return node;
}

TNode* MakeOp(arith::TBinaryFunc func, TNode* left, TNode* right) {
  TNode* node = NewNode<TOpNode>(func);
  if (node == nullptr) {
    delete left;
    return Discard(right);
  }
  node->SetChild(left, 1);
  node->SetChild(right, 2);
  return node;
}

// The operator of a left-associative chain found at a character (none when
// the chain ends there), and whether the character belongs to it.
struct TOperator {
  arith::TBinaryFunc Func;
  bool Consumed;
};
using TOperatorAt = TOperator (*)(unsigned char c);

TOperator AdditiveAt(unsigned char c) {
  return {c == '+' ? arith::OpAdd : c == '-' ? arith::OpSub : nullptr, true};
}

// '*', '/', or an implicit product whose second operand begins at c itself.
TOperator MultiplicativeAt(unsigned char c) {
  if (c == '+' || c == '-' || c == ')' || c == 0) return {nullptr, false};
  return {c == '/' ? arith::OpDiv : arith::OpMul, c == '*' || c == '/'};
}

TOperator PowerAt(unsigned char c) { return {c == '^' ? arith::OpPower : nullptr, true}; }

// The working state of one parse: the folded text, the 1-based position
// advanced in place, and the table names are looked up in. Every level
// returns the tree it built, or null once CompileError is set.
class TParser {
 public:
  TParser(std::string text, TSymbolTable* table) : Text(std::move(text)), Table(table) {}

  TNode* ParseExpression() { return ParseChain(&TParser::ParseTerm, AdditiveAt); }

 private:
  TNode* ParseTerm() { return ParseChain(&TParser::ParsePower, MultiplicativeAt); }
  TNode* ParsePower() { return ParseChain(&TParser::ParseFactor, PowerAt); }
  TNode* ParseFactor();
  TNode* ParseOperand();
  TNode* ParseNegation();
  TNode* ParseParenthesized();
  TNode* ParseName();
  TNode* ParseCall(arith::TUnaryFunc func);
  TNode* ParseChain(TNode* (TParser::*operand)(), TOperatorAt operator_at);

  Real48 ReadNumber();
  std::string_view ReadIdentifier();
  void SkipDigits();
  void SkipBlanks();
  unsigned char CharAt(size_t position) const;

  const std::string Text;
  size_t Position = 1;
  TSymbolTable* const Table;
  int Nesting = 0;
};

unsigned char TParser::CharAt(size_t position) const {
  return position <= Text.size() ? static_cast<unsigned char>(Text[position - 1]) : 0;
}

void TParser::SkipBlanks() {
  while (CharAt(Position) == ' ') ++Position;
}

void TParser::SkipDigits() {
  while (IsDigit(CharAt(Position))) ++Position;
}

TNode* TParser::ParseChain(TNode* (TParser::*operand)(), TOperatorAt operator_at) {
  TNode* left = (this->*operand)();
  while (!Failed()) {
    SkipBlanks();
    TOperator op = operator_at(CharAt(Position));
    if (op.Func == nullptr) return left;
    if (op.Consumed) ++Position;
    TNode* right = (this->*operand)();
    if (Failed()) {
      delete right;
      break;
    }
    left = MakeOp(op.Func, left, right);
  }
  return Discard(left);
}

TNode* TParser::ParseFactor() {
  if (Nesting == kMaxNesting) return Fail(ceOutOfMemory);
  ++Nesting;
  SkipBlanks();
  TNode* operand = ParseOperand();
  --Nesting;
  if (Failed()) return Discard(operand);
  SkipBlanks();
  if (CharAt(Position) != kSquare) return operand;
  ++Position;
  return MakeFunc(arith::FnCar, operand);
}

TNode* TParser::ParseOperand() {
  unsigned char c = CharAt(Position);
  if (c == 0) return Fail(ceExpressionExpected);
  if (c == '-') return ParseNegation();
  if (c == '(') return ParseParenthesized();
  if (IsDigit(c)) {
    Real48 value = ReadNumber();
    return Failed() ? nullptr : NewNode<TConstNode>(value);
  }
  if (IsLetter(c)) return ParseName();
  return Fail(ceUnknownWord);
}

TNode* TParser::ParseNegation() {
  ++Position;
  TNode* operand = ParsePower();
  if (Failed()) return Discard(operand);
  return MakeFunc(arith::OpNeg, operand);
}

// The ')' is checked even after a failed inner expression, and its absence
// is the error reported; only a refusal for want of room stands.
TNode* TParser::ParseParenthesized() {
  ++Position;
  TNode* inner = ParseExpression();
  if (CompileError == ceOutOfMemory) return Discard(inner);
  SkipBlanks();
  if (CharAt(Position) != ')') return Fail(ceParenthesis, inner);
  ++Position;
  return inner;
}

TNode* TParser::ParseName() {
  std::string_view name = ReadIdentifier();
  TSymbol* symbol = Table != nullptr ? Table->Lookup(name) : nullptr;
  if (symbol == nullptr) return Fail(ceUnknownWord);
  switch (symbol->Kind) {
    case skConstant: return NewNode<TConstNode>(symbol->Payload.Value);
    case skVariable: return NewNode<TVarNode>(&symbol->Payload.Value);
    case skFunction: return ParseCall(symbol->Payload.Func);
  }
  return Fail(ceUnknownWord);
}

// Unlike a parenthesized expression, a failed argument's own code stands.
TNode* TParser::ParseCall(arith::TUnaryFunc func) {
  SkipBlanks();
  if (CharAt(Position) != '(') return Fail(ceParenthesis);
  ++Position;
  TNode* argument = ParseExpression();
  if (Failed()) return Discard(argument);
  SkipBlanks();
  if (CharAt(Position) != ')') return Fail(ceParenthesis, argument);
  ++Position;
  return MakeFunc(func, argument);
}

// Letters and digits after an initial letter; the lookup keeps the first 20.
std::string_view TParser::ReadIdentifier() {
  size_t start = Position;
  while (IsLetter(CharAt(Position)) || IsDigit(CharAt(Position))) ++Position;
  return std::string_view(Text).substr(start - 1, Position - start);
}

// digits [ '.' digits ] [ 'E' [ '+' | '-' ] digits ], converted exactly
// whatever its length; 0 with ceBadNumber when rejected.
Real48 TParser::ReadNumber() {
  size_t start = Position;
  SkipDigits();
  if (CharAt(Position) == '.') {
    ++Position;
    SkipDigits();
  }
  int exponent = 0;  // magnitude, saturated just above the accepted range
  if (CharAt(Position) == 'E') {
    ++Position;
    if (CharAt(Position) == '+' || CharAt(Position) == '-') ++Position;
    for (; IsDigit(CharAt(Position)); ++Position) {
      exponent = std::min(exponent * 10 + (CharAt(Position) - '0'), kMaxExponent + 1);
    }
  }
  Real48 value;
  std::string_view text = std::string_view(Text).substr(start - 1, Position - start);
  try {
    if (exponent <= kMaxExponent && arith::DecimalToReal48(text, &value) == arith::Narrowing::kOk) return value;
    CompileError = ceBadNumber;
  } catch (const std::bad_alloc&) {
    CompileError = ceOutOfMemory;
  }
  return Real48();
}

}  // namespace

TNode* ParseFormula(std::string_view text, TSymbolTable* table) {
  if (text.empty()) return Fail(ceNothingToDo);
  std::string folded;
  try {
    folded = FoldText(text);
  } catch (const std::bad_alloc&) {
    return Fail(ceOutOfMemory);
  }
  return TParser(std::move(folded), table).ParseExpression();
}

std::string_view CompileErrorText() {
  static constexpr std::string_view kTexts[] = {
      "",
      "Erreur de syntaxe.",
      "Symbole inconnu.",
      "Identificateur d\xE9j\xE0 utilis\xE9.",
      "Expression attendue.",
      "M\xE9moire insuffisante.",
      "Erreur de parenth\xE8ses.",
      "Mot inconnu.",
      "Nombre mal \xE9" "crit.",
      "Pas de calcul \xE0 faire.",
  };
  uint8_t code = CompileError;
  CompileError = 0;
  return code < std::size(kTexts) ? kTexts[code] : std::string_view();
}

}  // namespace zorvel
