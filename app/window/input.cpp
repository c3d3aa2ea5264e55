// TInputForm: the function-entry dialog for Y1..Y4.
#include "window/input.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpacerItem>
#include <QValidator>
#include <QVBoxLayout>

#include "document/cp1252.h"
#include "window/dialogstyle.h"

namespace {

// Refuses any edit that would bring a character without a Windows-1252 code
// into the field; the field then keeps its previous text.
class TCp1252Validator : public QValidator {
 public:
  using QValidator::QValidator;
  State validate(QString& input, int& /*pos*/) const override {
    for (QChar c : input)
      if (!IsCp1252(c)) return Invalid;
    return Acceptable;
  }
};

constexpr int kFormulaLength = 255;

}  // namespace

TInputForm::TInputForm(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("InputForm"));
  setWindowTitle(QStringLiteral("Fonctions à tracer"));
  setFont(DialogFont(QStringLiteral("MS Sans Serif"), 11, true));
  setFixedSize(317, 246);

  Bevel1 = new QFrame(this);
  Bevel1->setObjectName(QStringLiteral("Bevel1"));
  Bevel1->setFrameStyle(QFrame::Box | QFrame::Sunken);
  Label1 = new QLabel(QStringLiteral("Entrer les fonctions :"), Bevel1);
  Label1->setObjectName(QStringLiteral("Label1"));
  // The title at the top at its own height; the bevel's spare height goes
  // before each field, in equal shares.
  Label1->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  auto* fields = new QGridLayout(Bevel1);
  fields->addWidget(Label1, 0, 0, 1, 2);
  auto* validator = new TCp1252Validator(this);
  for (int i = 1; i <= 4; ++i) {
    auto* label = new QLabel(QStringLiteral("Y%1 = ").arg(i), Bevel1);
    label->setObjectName(QStringLiteral("Label%1").arg(i + 1));
    InputFonc[i] = new QLineEdit(Bevel1);
    InputFonc[i]->setObjectName(QStringLiteral("InputFonc%1").arg(i));
    InputFonc[i]->setMaxLength(kFormulaLength);
    InputFonc[i]->setValidator(validator);
    label->setBuddy(InputFonc[i]);
    fields->addItem(new QSpacerItem(0, 0, QSizePolicy::Minimum, QSizePolicy::Expanding), 2 * i - 1, 0);
    fields->addWidget(label, 2 * i, 0);
    fields->addWidget(InputFonc[i], 2 * i, 1);
  }

  OKBtn = NewOkButton(this, QStringLiteral("OKBtn"));
  CancelBtn = NewCancelButton(this, QStringLiteral("CancelBtn"));
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(OKBtn);
  buttons->addWidget(CancelBtn);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(Bevel1);
  layout->addLayout(buttons);
}

void TInputForm::showEvent(QShowEvent* event) {
  CentreOverOwner(this);
  InputFonc[1]->setFocus();
  InputFonc[1]->selectAll();
  QDialog::showEvent(event);
}
