// The view in words.
#include "window/viewtext.h"

#include <QStringList>

#include "document/cp1252.h"
#include "document/curvedocument.h"
#include "document/engine.h"

namespace {

// trimmed() removes any blanks around the formatted number, so that the sentence keeps single
// spaces between its words.
QString Number(arith::Real48 value) { return FromCp1252(FormatReal(value, 8)).trimmed(); }

// Zero and negative steps both read "automatique".
QString Step(arith::Real48 step) { return step > arith::Real48() ? Number(step) : QStringLiteral("automatique"); }

}  // namespace

QString ViewText(const TCurveDocument& doc) {
  QStringList curves;
  for (int i = 1; i <= 4; ++i) {
    // The formula text goes in with the last arg(), so a "%1" inside it would stay as typed.
    if (doc.FormulaHandles[i] != 0) curves << QStringLiteral("Y%1 = %2").arg(i).arg(FromCp1252(doc.FormulaTexts[i]));
  }
  const QString drawn = curves.isEmpty() ? QStringLiteral("Aucune courbe.")
                                         : QStringLiteral("Courbes : %1.").arg(curves.join(QStringLiteral(" ; ")));
  const graph::TGraph& g = *doc.Graph;
  // arg() binds before the +, so it fills only this literal and leaves the formula texts in drawn
  // untouched.
  return drawn + QString::fromUtf8(" Vue : x de %1 à %2, y de %3 à %4 ; graduations %5 en x, %6 en y.")
                     .arg(Number(g.Xmin), Number(g.Xmax), Number(g.Ymin), Number(g.Ymax), Step(g.Xgrad),
                          Step(g.Ygrad));
}
