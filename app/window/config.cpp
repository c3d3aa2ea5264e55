// TConfigDial: the configuration dialog.
#include "window/config.h"

#include <algorithm>

#include <QButtonGroup>
#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QTabWidget>
#include <QValidator>
#include <QVBoxLayout>

#include "document/engine.h"
#include "document/numtext.h"
#include "graph.h"
#include "window/dialogstyle.h"
#include "window/zoom.h"

namespace {

// Builds a four-page settings dialog and carries values between its fields, a graph and a
// TConfigSettings. The constructor creates the pages with empty edit fields; LoadConfigDialog
// fills them and ApplyConfigDialog reads them back, so a load must come first: the apply compares
// the two step fields with the texts the load remembered. Texts set by the program go through
// SetFieldText, which lets them exceed the limit that TTypingLimit puts on typing. The helpers
// that parse a field report failure, so a text that is not a number leaves its setting alone.
constexpr int kTypedLength = 8;   // characters the user may type into a field
constexpr int kMinRows = 20, kMaxRows = 100;
constexpr int kDigits = 8;        // decimals of the numbers shown

// Limits what is typed or pasted to kTypedLength characters while letting a
// longer text set by the program stay, and be shortened by the user, as an
// edit control with a text limit does: an edit that only removes characters
// is always taken; one that inserts keeps as much of the insertion as fits
// within the limit, and is refused when nothing fits.
class TTypingLimit : public QValidator {
 public:
  // The field owns its validator, which is also how SetFieldText finds it again, as a child of the
  // field.
  explicit TTypingLimit(QLineEdit* field) : QValidator(field), previous_(field->text()) {
    // The line edit validates an edit before it emits textChanged, so during validate previous_
    // still holds the text from before that edit. Each text that stood is added to held_, where an
    // undo can find it.
    connect(field, &QLineEdit::textChanged, this, [this](const QString& text) {
      previous_ = text;
      held_.insert(text);
    });
  }
  // The program is about to set the text (which clears the field's undo
  // history): taken whole, as no edit.
  void Expect(const QString& text) {
    // With previous_ equal to the coming text, validate sees nothing inserted and leaves it whole.
    // held_ starts again from this text, since no undo can reach the older ones.
    previous_ = text;
    held_ = {text};
  }

  // Finds what an edit inserted by comparing the new text with previous_ from both ends, then
  // trims only that part. Pasting "abcdef" after the 3 of "12345" gives "123abcdef45": 3
  // characters kept in front, 2 behind, 6 inserted, room for 3, so the field ends as "123abc45"
  // with the cursor at 6.
  State validate(QString& input, int& pos) const override {
    // A text the field held before comes back whole (an undo, a redo).
    if (input.size() <= kTypedLength || held_.contains(input)) return Acceptable;
    // The edit replaced input[kept_front, size - kept_back) of the text before it.
    const qsizetype most = std::min(input.size(), previous_.size());
    qsizetype kept_front = 0, kept_back = 0;
    while (kept_front < most && input[kept_front] == previous_[kept_front]) ++kept_front;
    // The bound keeps the two matches from sharing characters. When a ninth 1 is added to eight,
    // the front match takes all 8 and the back must take 0, giving 1 inserted; without the bound
    // the back would also count 8 and the result would be -7.
    while (kept_back < most - kept_front &&
           input[input.size() - 1 - kept_back] == previous_[previous_.size() - 1 - kept_back])
      ++kept_back;
    const qsizetype inserted = input.size() - kept_front - kept_back;
    // Deleting one character of a 12-character text leaves 11, still above the limit, but nothing
    // was inserted, so the shortening passes.
    if (inserted == 0) return Acceptable;
    // Characters the edit replaced are not counted, so typing over a selection gains the room it
    // frees. A long text whose kept part already fills the limit takes no insertion until it has
    // been cut down.
    const qsizetype room = kTypedLength - kept_front - kept_back;
    if (room <= 0) return Invalid;
    input = input.left(kept_front + room) + input.right(kept_back);
    pos = int(kept_front + room);
    return Acceptable;
  }

 private:
  QString previous_;
  QSet<QString> held_;
};

// The result can be longer than what a user may type, so it is put into a field through
// SetFieldText.
QString RealText(arith::Real48 value) {
  return QString::fromLatin1(FormatReal(value, kDigits));
}

// The field's number; false when its text is not one.
bool FieldReal(const QLineEdit* field, arith::Real48& value) {
  return StrToReal(field->text(), value);
}

// Parses through int16_t, so a number handed back lies in -32768..32767. The caller's value is
// written only on success.
bool FieldInteger(const QLineEdit* field, int& value) {
  int16_t parsed;
  if (!StrToInteger(field->text(), parsed)) return false;
  value = parsed;
  return true;
}

// Parses all four fields before touching the graph, so one bad text leaves every bound as it was.
// The fields must come in the order Xmin, Xmax, Ymin, Ymax, which SetBounds receives unchanged.
void ApplyBounds(const QLineEdit* const fields[4], graph::TGraph& graph) {
  arith::Real48 bounds[4];
  for (int i = 0; i < 4; ++i)
    if (!FieldReal(fields[i], bounds[i])) return;
  graph.SetBounds(bounds[0], bounds[1], bounds[2], bounds[3]);
}

// A step field whose text differs from the one shown is the user's choice;
// an untouched one keeps its step unless the bounds moved.
void ApplyStep(const QLineEdit* field, const QString& loaded, bool moved, arith::Real48& step,
               arith::Real48& chosen) {
  arith::Real48 value;
  if (!FieldReal(field, value)) return;
  // Texts are compared, not numbers: "2" over a loaded "1" sets both step and chosen, even when
  // the bounds moved too. An untouched field after a move falls through both branches, which
  // preserves the step that AdaptSteps has just set.
  if (field->text() != loaded) {
    step = chosen = value;
  } else if (!moved) {
    step = value;
  }
}

// A size too close to the screen's takes the whole screen.
void ApplyPictureSize(int w, int h, QSize screen, TConfigSettings& settings) {
  // Each side is judged alone. On a 1920 x 1080 screen a width of 1901 becomes 1920 while 1900
  // stays, and a height of 1041 becomes 1080 while 1040 stays. Sizes beyond the screen are brought
  // down to it as well.
  if (w > screen.width() - 20) w = screen.width();
  if (h > screen.height() - 40) h = screen.height();
  settings.PictureWidth = w;
  settings.PictureHeight = h;
  // Set even when the size equals the old one: it tells that a size was taken, not that it
  // differs.
  settings.PictureSizeChanged = true;
}

}  // namespace

void SetFieldText(QLineEdit* field, const QString& text) {
  // Raised before setText, which would otherwise cut the text. A short text brings the maximum
  // back down to kTypedLength.
  field->setMaxLength(std::max<int>(kTypedLength, text.size()));
  // Must precede setText, which also runs the validator: a long text not announced would be taken
  // for an insertion and trimmed.
  if (auto* limit = field->findChild<TTypingLimit*>()) limit->Expect(text);
  field->setText(text);
}

TConfigDial::TConfigDial(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("ConfigDial"));
  setWindowTitle(QStringLiteral("Configuration"));
  setFont(DialogFont(QStringLiteral("Arial"), 13));
  setFixedSize(426, 239);

  Notebook = new QTabWidget(this);
  Notebook->setObjectName(QStringLiteral("Notebook"));
  Notebook->setUsesScrollButtons(false);
  // FirstField refers to the pages by index, so the order of these calls must match its cases.
  Notebook->addTab(NewAxesPage(), QStringLiteral("&Axes"));
  Notebook->addTab(NewGraphiquesPage(), QStringLiteral("&Graphiques"));
  Notebook->addTab(NewTablePage(), QStringLiteral("&Table"));
  Notebook->addTab(NewTaillePage(), QStringLiteral("Tai&lle"));

  // OK merely closes the dialog with Accepted. The settings change when ApplyConfigDialog is
  // called.
  OKBtn = NewOkButton(this, QStringLiteral("OKBtn"));
  CancelBtn = NewCancelButton(this, QStringLiteral("CancelBtn"));
  auto* buttons = new QVBoxLayout;
  buttons->addSpacing(24);
  buttons->addWidget(OKBtn);
  buttons->addWidget(CancelBtn);
  buttons->addStretch();

  auto* layout = new QHBoxLayout(this);
  layout->addWidget(Notebook, 1);
  layout->addLayout(buttons);
}

QGroupBox* TConfigDial::NewGroupBox(const QString& name, const QString& title) {
  auto* box = new QGroupBox(title);
  box->setObjectName(name);
  return box;
}

QGroupBox* TConfigDial::NewFieldBox(const QString& name, const QString& title,
                                    std::initializer_list<TFieldSpec> fields) {
  QGroupBox* box = NewGroupBox(name, title);
  auto* form = new QFormLayout(box);
  // Rows appear in the order of the list. Each new field is also stored through spec.Field into
  // the dialog's member, so an Input pointer is usable only once its page has been built.
  for (const TFieldSpec& spec : fields) {
    *spec.Field = NewField(QString::fromLatin1(spec.Name));
    form->addRow(QString::fromUtf8(spec.Label), *spec.Field);
  }
  return box;
}

// Created without a parent; adding it to a form layout gives it one. The maximum length set here
// holds until SetFieldText raises it for a longer text, and from then on the validator alone keeps
// typing to the limit.
QLineEdit* TConfigDial::NewField(const QString& name) {
  auto* field = new QLineEdit;
  field->setObjectName(name);
  field->setMaxLength(kTypedLength);
  field->setValidator(new TTypingLimit(field));
  return field;
}

QCheckBox* TConfigDial::NewCheckBox(const QString& name, const QString& text) {
  auto* box = new QCheckBox(text);
  box->setObjectName(name);
  return box;
}

// Joins the button to GridStyle, so the group must exist before the first call.
QRadioButton* TConfigDial::NewRadio(const QString& name, const QString& text) {
  auto* button = new QRadioButton(text);
  button->setObjectName(name);
  GridStyle->addButton(button);
  return button;
}

// The boxes keep their natural height at the top, and the closing stretch takes the space left
// over. The layout hands the boxes to the page, which then owns them.
QWidget* TConfigDial::NewPage(const QString& name, QBoxLayout::Direction direction,
                              std::initializer_list<QGroupBox*> boxes) {
  auto* page = new QWidget;
  page->setObjectName(name);
  auto* layout = new QBoxLayout(direction, page);
  for (QGroupBox* box : boxes) layout->addWidget(box, 0, Qt::AlignTop);
  layout->addStretch();
  return page;
}

QWidget* TConfigDial::NewAxesPage() {
  return NewPage(QStringLiteral("PageAxes"), QBoxLayout::LeftToRight,
                 {NewFieldBox(QStringLiteral("GroupBox1"), QStringLiteral("Limites"),
                              {{"Xmin : ", &InputXmin, "InputXmin"},
                               {"Xmax : ", &InputXmax, "InputXmax"},
                               {"Ymin : ", &InputYmin, "InputYmin"},
                               {"Ymax : ", &InputYmax, "InputYmax"}}),
                  NewFieldBox(QStringLiteral("GroupBox2"), QStringLiteral("Graduations"),
                              {{"Xgrad : ", &InputXgrad, "InputXgrad"},
                               {"Ygrad : ", &InputYgrad, "InputYgrad"}})});
}

QWidget* TConfigDial::NewGraphiquesPage() {
  QGroupBox* quadrillage =
      NewGroupBox(QStringLiteral("GroupBox3"), QStringLiteral("Quadrillage"));
  // Created ahead of the three NewRadio calls below, which add their buttons to it.
  GridStyle = new QButtonGroup(quadrillage);
  auto* grid = new QVBoxLayout(quadrillage);
  grid->addWidget(BoutonPoints = NewRadio(QStringLiteral("BoutonPoints"),
                                          QStringLiteral(" Réseau de points")));
  grid->addWidget(BoutonQuadri = NewRadio(QStringLiteral("BoutonQuadri"),
                                          QStringLiteral(" Quadrillage")));
  grid->addWidget(BoutonRien = NewRadio(QStringLiteral("BoutonRien"), QStringLiteral(" Rien")));
  // clicked comes from the user's action and not from setChecked, so the ticks that TickGridStyle
  // sets do not call these slots again.
  connect(BoutonPoints, &QRadioButton::clicked, this, &TConfigDial::BoutonPointsClick);
  connect(BoutonQuadri, &QRadioButton::clicked, this, &TConfigDial::BoutonQuadriClick);
  connect(BoutonRien, &QRadioButton::clicked, this, &TConfigDial::BoutonRienClick);

  QGroupBox* trace = NewGroupBox(QStringLiteral("GroupBox6"), QStringLiteral("Tracé"));
  auto* options = new QVBoxLayout(trace);
  options->addWidget(TraitGras = NewCheckBox(QStringLiteral("TraitGras"), QStringLiteral(" Tracer en trait gras")));
  options->addWidget(Couleurs = NewCheckBox(QStringLiteral("Couleurs"), QStringLiteral(" Utiliser les couleurs")));
  options->addWidget(Legende = NewCheckBox(QStringLiteral("Legende"), QStringLiteral(" Légende")));
  Couleurs->setChecked(true);

  // One above the other, tightly: side by side the captions would not fit.
  for (QVBoxLayout* box : {grid, options}) {
    box->setSpacing(2);
    box->setContentsMargins(8, 4, 8, 4);
  }
  QWidget* page = NewPage(QStringLiteral("PageGraphiques"), QBoxLayout::TopToBottom,
                          {quadrillage, trace});
  page->layout()->setSpacing(4);
  page->layout()->setContentsMargins(6, 6, 6, 6);
  return page;
}

QWidget* TConfigDial::NewTablePage() {
  return NewPage(QStringLiteral("PageTable"), QBoxLayout::TopToBottom,
                 {NewFieldBox(QStringLiteral("GroupBox5"), QStringLiteral("Tableau de valeurs"),
                              {{"Départ : ", &InputXdep, "InputXdep"},
                               {"Pas de calcul : ", &InputPas, "InputPas"},
                               {"Lignes : ", &InputNbLignes, "InputNbLignes"}})});
}

QWidget* TConfigDial::NewTaillePage() {
  return NewPage(QStringLiteral("PageTaille"), QBoxLayout::TopToBottom,
                 {NewFieldBox(QStringLiteral("GroupBox4"),
                              QStringLiteral("Taille de l'image en pixels"),
                              {{"Largeur : ", &InputLargeur, "InputLargeur"},
                               {"Hauteur : ", &InputHauteur, "InputHauteur"}})});
}

void TConfigDial::TickOnly(QRadioButton* ticked) {
  TickGridStyle(ticked == BoutonPoints, ticked == BoutonQuadri, ticked == BoutonRien);
}

// An exclusive group refuses to untick its ticked button: unticking all
// three needs the group open for a moment.
void TConfigDial::TickGridStyle(bool points, bool quadri, bool rien) {
  GridStyle->setExclusive(false);
  BoutonPoints->setChecked(points);
  BoutonQuadri->setChecked(quadri);
  BoutonRien->setChecked(rien);
  GridStyle->setExclusive(true);
}

void TConfigDial::BoutonPointsClick() { TickOnly(BoutonPoints); }
void TConfigDial::BoutonQuadriClick() { TickOnly(BoutonQuadri); }
void TConfigDial::BoutonRienClick() { TickOnly(BoutonRien); }

void TConfigDial::LoadConfigDialog(const graph::TGraph& graph, const TConfigSettings& settings) {
  SetFieldText(InputXmin, RealText(graph.Xmin));
  SetFieldText(InputXmax, RealText(graph.Xmax));
  SetFieldText(InputYmin, RealText(graph.Ymin));
  SetFieldText(InputYmax, RealText(graph.Ymax));
  SetFieldText(InputXgrad, RealText(graph.Xgrad));
  SetFieldText(InputYgrad, RealText(graph.Ygrad));
  // Read back from the fields after they are set, so that ApplyStep later compares like with like.
  LoadedXgrad = InputXgrad->text();
  LoadedYgrad = InputYgrad->text();
  // Options must equal a style exactly. With any other combination no button is ticked, and
  // ApplyConfigDialog then leaves Options as it is.
  TickGridStyle(graph.Options == (graph::goAxes | graph::goDotGrid),
                graph.Options == (graph::goAxes | graph::goLineGrid), graph.Options == graph::goAxes);
  SetFieldText(InputLargeur, QString::number(settings.PictureWidth));
  SetFieldText(InputHauteur, QString::number(settings.PictureHeight));
  SetFieldText(InputPas, RealText(settings.TableStep));
  SetFieldText(InputXdep, RealText(settings.TableStart));
  SetFieldText(InputNbLignes, QString::number(settings.ValueRows));
}

QWidget* TConfigDial::FirstField(int page) const {
  switch (page) {
    case 0: return InputXmin;
    // checkedButton is null when no style is ticked; the first button then takes the focus.
    case 1: return GridStyle->checkedButton() ? GridStyle->checkedButton() : BoutonPoints;
    case 2: return InputXdep;
    default: return InputLargeur;
  }
}

void TConfigDial::showEvent(QShowEvent* event) {
  CentreOverOwner(this);
  QDialog::showEvent(event);
  // As when tabbing into it: a field's text comes selected.
  FirstField(Notebook->currentIndex())->setFocus(Qt::TabFocusReason);
}

// The bounds come first because the steps depend on whether the view moved: AdaptSteps fits both
// steps to the new bounds, then ApplyStep puts a typed step over the adapted one. In the opposite
// order a typed step would be overwritten.
void TConfigDial::ApplyConfigDialog(graph::TGraph& graph, TConfigSettings& settings,
                                    QSize screen) {
  const QLineEdit* const bounds[4] = {InputXmin, InputXmax, InputYmin, InputYmax};
  // Taken before ApplyBounds changes the graph, as the reference for detecting a move.
  const graph::TViewBounds before = graph.Bounds();
  ApplyBounds(bounds, graph);
  // A step typed here is the user's choice; the others follow new bounds.
  const bool moved = !SameView(before, graph.Bounds());
  if (moved) graph.AdaptSteps();
  ApplyStep(InputXgrad, LoadedXgrad, moved, graph.Xgrad, graph.ChosenXgrad);
  ApplyStep(InputYgrad, LoadedYgrad, moved, graph.Ygrad, graph.ChosenYgrad);

  arith::Real48 value;

  // There is no final else: with no button ticked, a combination the dialog cannot show survives.
  if (BoutonRien->isChecked())
    graph.Options = graph::goAxes;
  else if (BoutonPoints->isChecked())
    graph.Options = graph::goAxes | graph::goDotGrid;
  else if (BoutonQuadri->isChecked())
    graph.Options = graph::goAxes | graph::goLineGrid;

  int rows;
  // An entry of 5 gives 20 rows and one of 250 gives 100.
  if (FieldInteger(InputNbLignes, rows)) settings.ValueRows = std::clamp(rows, kMinRows, kMaxRows);
  // An entry of -0.5 is stored as 0.5; a zero leaves the previous step in place.
  if (FieldReal(InputPas, value) && !value.IsZero()) settings.TableStep = value.Abs();
  if (FieldReal(InputXdep, value)) settings.TableStart = value;

  // Cleared first, so that a flag left from an earlier apply does not survive when a size field
  // fails to parse.
  settings.PictureSizeChanged = false;
  int w, h;
  // Both sides must parse: a valid width beside an invalid height changes neither.
  if (FieldInteger(InputLargeur, w) && FieldInteger(InputHauteur, h))
    ApplyPictureSize(w, h, screen, settings);
}
