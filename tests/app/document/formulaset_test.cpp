// The formula slots and their engine formulas, and the character set of
// their texts.
#include <QLineEdit>
#include <cmath>

#include "document/cp1252.h"
#include "document/engine.h"
#include "formfixture.h"
#include "window/input.h"

namespace {

using arith::Real48;

// Formulas go in through SetFormula or the dialog opened by TracerClick, and the tests then check
// the slot's handle, its text and the messages collected. Eval passes the handle stored in a slot
// to the graph, so a slot must be filled before it is evaluated. The plain tests at the end need
// no form: they check the error text and the conversions to and from engine values and
// Windows-1252.
class FormulaSetTest : public FormTest {
 protected:
  // EvalPoint of the window's graph at t.
  bool Eval(int slot, double t, double& y) {
    Real48 x, value;
    bool ok = true;
    form.Graph->EvalPoint(form.FormulaHandles[slot], arith::NarrowOrZero(t), x, value, ok);
    if (ok) {
      // Compared with the narrowed t, since a double such as 0.1 loses bits in a Real48.
      EXPECT_EQ(x.ToDouble(), arith::NarrowOrZero(t).ToDouble());
    }
    y = value.ToDouble();
    return ok;
  }
};

TEST_F(FormulaSetTest, SlotsEvaluateAtX) {
  const struct {
    const char* text;
    double x, y;
  } cases[] = {
      {"2*X", 3, 6},
      {"SIN(90)", 0, std::sin(90.0)},  // radians
      {"X\xB2", 3, 9},                 // the square sign of Windows-1252
      {"1/X", 4, 0.25},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    form.SetFormula(c.text, 1);
    ASSERT_NE(form.FormulaHandles[1], 0);
    double y = 0;
    EXPECT_TRUE(Eval(1, c.x, y));
    // 6, 9 and 0.25 are exact in binary; the tolerance is for SIN(90), which Real48 holds in fewer
    // bits than a double.
    EXPECT_NEAR(y, c.y, 1e-11);
  }
  EXPECT_TRUE(messages.isEmpty());
}

TEST_F(FormulaSetTest, FailedEvaluationDoesNotSpoilTheNext) {
  form.SetFormula("1/X", 1);
  double y = 0;
  EXPECT_FALSE(Eval(1, 0, y));
  EXPECT_TRUE(Eval(1, 1, y));
  EXPECT_EQ(y, 1);
}

TEST_F(FormulaSetTest, HandleZeroIsNoCurve) {
  Real48 x = Real48::FromExact(7), y = Real48::FromExact(8);
  bool ok = true;
  form.Graph->EvalPoint(0, Real48::FromExact(1), x, y, ok);
  EXPECT_FALSE(ok);
  // The presets 7 and 8 tell values left alone from values set to zero.
  EXPECT_EQ(x.ToDouble(), 7);
  EXPECT_EQ(y.ToDouble(), 8);
}

TEST_F(FormulaSetTest, NewFormulaIsCreatedBeforeTheOldOneGoes) {
  form.SetFormula("X", 1);
  EXPECT_EQ(form.FormulaHandles[1], 1);
  form.SetFormula("2*X", 1);
  // Handle 1 is still held while the new formula is created, hence 2; its release then lets slot 2
  // take 1.
  EXPECT_EQ(form.FormulaHandles[1], 2);
  form.SetFormula("3*X", 2);
  EXPECT_EQ(form.FormulaHandles[2], 1);  // the lowest free one
}

TEST_F(FormulaSetTest, EmptyTextEmptiesTheSlotAndFreesItsHandle) {
  form.SetFormula("X", 1);
  form.SetFormula("X", 2);
  form.SetFormula("", 1);
  EXPECT_EQ(form.FormulaHandles[1], 0);
  EXPECT_EQ(form.FormulaTexts[1], "");
  form.SetFormula("X", 3);
  EXPECT_EQ(form.FormulaHandles[3], 1);
  EXPECT_TRUE(messages.isEmpty());
}

TEST_F(FormulaSetTest, RejectedTextIsOfferedAgainInTheDialog) {
  form.SetFormula("X", 1);
  form.SetFormula("SIN(X", 1);
  ASSERT_EQ(messages.size(), 1);
  EXPECT_TRUE(messages[0].startsWith("Erreur | Y1 : ")) << messages[0].toStdString();
  // The earlier valid X does not survive the rejected text.
  EXPECT_EQ(form.FormulaHandles[1], 0);
  QString offered;
  // Set up before TracerClick, which opens the dialog this answers.
  AnswerNextDialog([&] {
    offered = form.InputForm->InputFonc[1]->text();
    form.InputForm->reject();
  });
  form.TracerClick();
  EXPECT_EQ(offered, "SIN(X");
}

TEST_F(FormulaSetTest, DialogTextsGoThroughWindows1252) {
  AnswerNextDialog([&] {
    form.InputForm->InputFonc[2]->setText(QString::fromUtf8("X²+1"));
    form.InputForm->accept();
  });
  form.TracerClick();
  // The square sign is stored as the single byte B2, not as UTF-8's two; at X=2 the formula gives
  // 4+1=5.
  EXPECT_EQ(form.FormulaTexts[2], "X\xB2+1");
  double y = 0;
  EXPECT_TRUE(Eval(2, 2, y));
  EXPECT_EQ(y, 5);
}

TEST_F(FormulaSetTest, NoFreeEngineSlotEmptiesTheSlotSilently) {
  std::vector<FormulaHandle> taken;
  for (FormulaHandle h = CREATEFORMULE(); h != 0; h = CREATEFORMULE()) taken.push_back(h);
  form.SetFormula("X", 1);
  EXPECT_EQ(form.FormulaHandles[1], 0);
  EXPECT_EQ(form.FormulaTexts[1], "X");
  EXPECT_TRUE(messages.isEmpty());
  // Handles are shared by all forms, so keeping them would leave none for later tests.
  for (FormulaHandle& h : taken) DESTROYFORMUL(&h);
}

TEST(FormulaErrorTextTest, NamesTheSlotAndIsCutTo255) {
  EXPECT_EQ(FormulaErrorText(3, "Erreur"), "Y3 : Erreur");
  // The limit includes the prefix: "Y1 : " takes 5 characters, leaving 250 for the message.
  EXPECT_EQ(FormulaErrorText(1, std::string(300, 'e')).size(), 255u);
}

TEST(EngineBoundaryTest, RealsAndShortStringsCrossUnchanged) {
  EXPECT_EQ(FormatReal(Real48::FromExact(-2.5), 8), "-2.5");
  const Real48 value = Real48::FromExact(-0.375);
  EXPECT_EQ(FromEngine(ToEngine(value)), value);
  const std::string long_text(300, 'x');
  // A short string's length is one byte, so 300 characters come back as 255.
  EXPECT_EQ(FromShortString(ShortString(long_text).data()), long_text.substr(0, 255));
}

TEST(Cp1252Test, EveryByteComesBackUnchanged) {
  std::string all;
  // Includes zero and bytes such as 0x81 that Windows-1252 leaves unassigned; they too must
  // survive the round trip.
  for (int b = 0; b < 256; ++b) all.push_back(static_cast<char>(b));
  QString text = FromCp1252(all);
  EXPECT_EQ(ToCp1252(text), all);
  for (QChar c : text) EXPECT_TRUE(IsCp1252(c));
}

TEST(Cp1252Test, CharactersMapToTheirBytes) {
  const struct {
    const char* utf8;
    const char* bytes;
  } cases[] = {
      {"é", "\xE9"}, {"²", "\xB2"}, {"€", "\x80"}, {"œ", "\x9C"}, {"Ÿ", "\x9F"}, {"‰", "\x89"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ToCp1252(QString::fromUtf8(c.utf8)), c.bytes) << c.utf8;
    EXPECT_EQ(FromCp1252(c.bytes), QString::fromUtf8(c.utf8)) << c.utf8;
  }
}

TEST(Cp1252Test, CharactersOutsideItAreRefused) {
  for (const char* utf8 : {"Ā", "ω", "→", "中"}) {
    QString text = QString::fromUtf8(utf8);
    EXPECT_FALSE(IsCp1252(text[0])) << utf8;
    // One question mark per character, not per UTF-8 byte.
    EXPECT_EQ(ToCp1252(text), "?") << utf8;
  }
}

}  // namespace
