// The small dialog of a study command: the curve (or the two curves), and the
// interval or the point, defaulting to the view and to the traced curve.
#ifndef KWO_APP_WINDOW_STUDYDIALOG_H_
#define KWO_APP_WINDOW_STUDYDIALOG_H_

#include <QComboBox>
#include <QDialog>
#include <QLineEdit>

#include "arith/real48.h"

class TStudyDialog : public QDialog {
  Q_OBJECT

 public:
  enum TAsk { kInterval, kTwoCurves, kPoint };
  // Curves: the slots with a formula (1..4); `curve` the one chosen first.
  TStudyDialog(QWidget* parent, const QString& title, TAsk ask, const QList<int>& curves, int curve,
               arith::Real48 from, arith::Real48 to);

  QComboBox *Courbe = nullptr, *Seconde = nullptr;
  QLineEdit *De = nullptr, *A = nullptr;  // the point is De
  int Curve() const;
  int Second() const;
  // The numbers typed; false after saying which one is not a number.
  bool Bounds(arith::Real48& from, arith::Real48& to);

 private:
  QComboBox* CurveBox(const QList<int>& curves, int chosen);
};

#endif  // KWO_APP_WINDOW_STUDYDIALOG_H_
