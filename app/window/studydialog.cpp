// The study commands' dialog.
#include "window/studydialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QMessageBox>
#include <QPushButton>

#include "document/numtext.h"
#include "study.h"

// Asks for the curves and numbers of a study command. The constructor builds just the fields that
// the kind of question needs and leaves Seconde or A null otherwise; Second and Bounds read those
// nulls to know what was asked. The caller runs the dialog, then calls Bounds, and goes on only if
// it returns true.
TStudyDialog::TStudyDialog(QWidget* parent, const QString& title, TAsk ask, const QList<int>& curves, int curve,
                           arith::Real48 from, arith::Real48 to)
    : QDialog(parent) {
  setObjectName("StudyDialog");
  setWindowTitle(title);
  auto* form = new QFormLayout(this);
  Courbe = CurveBox(curves, curve);
  form->addRow(ask == kTwoCurves ? QString::fromUtf8("Première courbe :") : QString::fromUtf8("Courbe :"), Courbe);
  if (ask == kTwoCurves) {
    // The next defined curve, wrapping round: with curves 1, 3 and 4, curve 3 proposes 4 and curve
    // 4 proposes 1. A single curve proposes itself.
    int other = curves.size() > 1 ? curves.value((curves.indexOf(curve) + 1) % curves.size()) : curve;
    Seconde = CurveBox(curves, other);
    form->addRow(QString::fromUtf8("Seconde courbe :"), Seconde);
  }
  De = new QLineEdit(QString::fromStdString(study::ShortestText(from)), this);
  De->setObjectName("De");
  if (ask == kPoint) {
    form->addRow(QString::fromUtf8("x ="), De);
  } else {
    A = new QLineEdit(QString::fromStdString(study::ShortestText(to)), this);
    A->setObjectName("A");
    form->addRow(QString::fromUtf8("De x ="), De);
    form->addRow(QString::fromUtf8("à x ="), A);
  }
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  buttons->button(QDialogButtonBox::Ok)->setText("OK");
  buttons->button(QDialogButtonBox::Cancel)->setText("Annuler");
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  form->addRow(buttons);
  // The number is what one changes most.
  De->setFocus();
  De->selectAll();
}

QComboBox* TStudyDialog::CurveBox(const QList<int>& curves, int chosen) {
  auto* box = new QComboBox(this);
  for (int i : curves) box->addItem(QStringLiteral("Y%1").arg(i), i);
  // indexOf gives -1 for a curve not in the list; the first entry is then chosen.
  box->setCurrentIndex(std::max(0, static_cast<int>(curves.indexOf(chosen))));
  return box;
}

int TStudyDialog::Curve() const { return Courbe->currentData().toInt(); }
int TStudyDialog::Second() const { return Seconde ? Seconde->currentData().toInt() : 0; }

// The order of the two numbers is not checked, so `from` may be greater than `to`. On false,
// `from` may already hold the new number.
bool TStudyDialog::Bounds(arith::Real48& from, arith::Real48& to) {
  for (QLineEdit* edit : {De, A}) {
    if (edit && !StrToReal(edit->text(), edit == De ? from : to)) {
      QMessageBox::warning(this, windowTitle(), QString::fromUtf8("« %1 » n'est pas un nombre.").arg(edit->text()));
      return false;
    }
  }
  // For a point both results are the same number.
  if (!A) to = from;
  return true;
}
