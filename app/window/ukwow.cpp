// TFormKwo: the main window, its menu, painting, mouse label and table.
#include "window/ukwow.h"

#include <QAction>
#include <QCheckBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QPrintDialog>
#include <QPrinter>
#include <QScreen>
#include <QShortcut>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QTimer>
#include <QToolTip>
#include <algorithm>

#include "document/cp1252.h"
#include "document/document.h"
#include "document/engine.h"
#include "document/filename.h"
#include "picture/picturefile.h"
#include "picture/qtcanvas.h"
#include "window/about.h"
#include "window/clipboard.h"
#include "window/config.h"
#include "window/dialogstyle.h"
#include "window/exportoptions.h"
#include "window/helpwindow.h"
#include "window/input.h"
#include "window/paintbox.h"
#include "window/printing.h"
#include "window/studypanel.h"
#include "window/viewtext.h"

namespace {

const int kWindowWidth = 500, kWindowHeight = 400;
const int kMinimumSize = 100;
const int kValueRows = 20;
const int kRowHeight = 18;
const int kColumns = 5;
// Below this, an x of the table is taken as exactly 0 (the residue of the
// running sum passing through zero).
const double ZeroSnap = 1E-8;
const QColor clBlue(0, 0, 255);

// sum := sum + addend as a Real48; false (sum unchanged) on overflow.
bool AddReal(arith::Real48& sum, arith::Extended addend) {
  return arith::Narrow(sum.Widen() + addend, &sum) == arith::Narrowing::kOk;
}

arith::Real48 Snapped(arith::Real48 x) { return x.Abs().ToDouble() < ZeroSnap ? arith::Real48() : x; }

int16_t ToPixel(int value) { return static_cast<int16_t>(std::clamp(value, -32768, 32767)); }

QFont FormFont() {
  QFont font("Arial");
  font.setPixelSize(11);
  return font;
}

// The value table is read-only: typed letters and digits look for no cell.
class TStringGrid : public QTableWidget {
 public:
  using QTableWidget::QTableWidget;
  void keyboardSearch(const QString&) override {}
};

// A value cell whose column is too narrow for its text shows the whole text
// as its tooltip.
class TValueDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                 const QModelIndex& index) override {
    if (event->type() != QEvent::ToolTip) return QStyledItemDelegate::helpEvent(event, view, option, index);
    QStyleOptionViewItem item(option);
    initStyleOption(&item, index);
    if (IsCut(item, view)) {
      QToolTip::showText(event->globalPos(), item.text, view->viewport(), option.rect);
    } else {
      QToolTip::hideText();
    }
    return true;
  }

 private:
  // The style draws the text within its rectangle less a margin on each side.
  static bool IsCut(const QStyleOptionViewItem& item, const QWidget* view) {
    const QStyle* style = view->style();
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1;
    const int room = style->subElementRect(QStyle::SE_ItemViewItemText, &item, view).width() - 2 * margin;
    return item.fontMetrics.horizontalAdvance(item.text) > room;
  }
};

// The view in words, then the followed point: the trace's label read from
// the keyboard or by a screen reader.
QString Described(const TFormKwo& form) {
  const QString trace = form.Study->TraceText();
  return trace.isEmpty() ? ViewText(form) : ViewText(form) + " " + trace + ".";
}

}  // namespace

TFormKwo::TFormKwo(QWidget* parent)
    : QMainWindow(parent),
      TCurveDocument(kWindowWidth, kWindowHeight),
      History([this](const TDocumentState& state) {
        SetState(state);
        RefreshView();
      }) {
  setObjectName("FormKwo");
  UpdateTitle();
  connect(&History.Stack, &QUndoStack::cleanChanged, this, [this](bool clean) { setWindowModified(!clean); });
  setMinimumSize(kMinimumSize, kMinimumSize);
  setAcceptDrops(true);
  ShowMessage = [this](const QString& caption, const QString& text) { ShowMessageBox(caption, text); };

  CreateMenu();
  CreateClientArea();

  resize(kWindowWidth, kWindowHeight);
  CentreOnScreen(this);
  layout()->activate();
  AlignClient();
  Graph->Resize(ToPixel(PaintBox->width()), ToPixel(PaintBox->height()));
  History.Reset(State());
}

TInputForm& TFormKwo::EnsureInputForm() {
  if (!InputForm) InputForm = new TInputForm(this);
  return *InputForm;
}

TConfigDial& TFormKwo::EnsureConfigDial() {
  if (!ConfigDial) {
    ConfigDial = new TConfigDial(this);
    // The check boxes change the options at once: Cancel does not undo a
    // tick, Annuler in the menu does.
    auto tick = [this](void (TCurveDocument::*set)(bool), bool on) {
      (this->*set)(on);
      RecordChange();
    };
    connect(ConfigDial->Couleurs, &QCheckBox::toggled, this,
            [tick](bool on) { tick(&TCurveDocument::SetColorOption, on); });
    connect(ConfigDial->TraitGras, &QCheckBox::toggled, this,
            [tick](bool on) { tick(&TCurveDocument::SetBoldOption, on); });
    connect(ConfigDial->Legende, &QCheckBox::toggled, this,
            [tick](bool on) { tick(&TCurveDocument::SetLegendOption, on); });
  }
  return *ConfigDial;
}

// ---- components

QAction* TFormKwo::AddItem(QMenu* menu, const char* name, const QString& caption,
                           const QKeySequence& shortcut, void (TFormKwo::*handler)()) {
  QAction* item = menu->addAction(caption);
  item->setObjectName(name);
  item->setShortcut(shortcut);
  connect(item, &QAction::triggered, this, handler);
  return item;
}

// A further key for a command, shown in no menu: the menus show the
// described shortcuts only.
void TFormKwo::AddSecondShortcut(const QKeySequence& key, void (TFormKwo::*handler)()) {
  connect(new QShortcut(key, this), &QShortcut::activated, this, handler);
}

void TFormKwo::CreateMenu() {
  menuBar()->setObjectName("MainMenu");
  auto add_menu = [this](const char* name, const QString& caption) {
    QMenu* menu = menuBar()->addMenu(caption);
    menu->setObjectName(name);
    return menu;
  };
  auto add_separator = [](QMenu* menu, const char* name) {
    QAction* separator = menu->addSeparator();
    separator->setObjectName(name);
    return separator;
  };
  const QKeySequence none;

  // Quitter comes last, after a separator, as on every desktop.
  Fichier = add_menu("Fichier", "&Fichier");
  Ouvrir = AddItem(Fichier, "Ouvrir", "&Ouvrir...", none, &TFormKwo::OuvrirClick);
  Sauversous = AddItem(Fichier, "Sauversous", "&Sauver sous...", none, &TFormKwo::SauversousClick);
  CreateFileItems();
  Exporterimage = AddItem(Fichier, "Exporterimage", "&Exporter l'image...", none, &TFormKwo::ExporterimageClick);
  Imprimer = AddItem(Fichier, "Imprimer", "&Imprimer...", QKeySequence::Print, &TFormKwo::ImprimerClick);
  N4 = add_separator(Fichier, "N4");
  Quitter = AddItem(Fichier, "Quitter", "&Quitter", none, &TFormKwo::QuitterClick);

  Edition = add_menu("Edition", QString::fromUtf8("&Édition"));
  CreateEditMenu();

  Menu = add_menu("Menu", "&Courbes");
  Tracer = AddItem(Menu, "Tracer", QString::fromUtf8("&Définir..."), QKeySequence(Qt::CTRL | Qt::Key_D),
                   &TFormKwo::TracerClick);
  Configurer = AddItem(Menu, "Configurer", "Con&figurer...", QKeySequence(Qt::CTRL | Qt::Key_F),
                       &TFormKwo::ConfigurerClick);
  Copier = AddItem(Menu, "Copier", "&Copier", QKeySequence(Qt::CTRL | Qt::Key_Insert), &TFormKwo::CopierClick);
  N1 = add_separator(Menu, "N1");
  ChangeMode = AddItem(Menu, "ChangeMode", "Mode &Table", QKeySequence(Qt::CTRL | Qt::Key_T),
                       &TFormKwo::ChangeModeClick);

  Affichage = add_menu("Affichage", "&Affichage");
  ZoomAvant = AddItem(Affichage, "ZoomAvant", "Zoom &avant", QKeySequence::ZoomIn, &TFormKwo::ZoomAvantClick);
  ZoomArriere = AddItem(Affichage, "ZoomArriere", QString::fromUtf8("Zoom a&rrière"), QKeySequence::ZoomOut,
                        &TFormKwo::ZoomArriereClick);
  VueDocument = AddItem(Affichage, "VueDocument", "&Vue du document", QKeySequence(Qt::CTRL | Qt::Key_0),
                        &TFormKwo::VueDocumentClick);
  Coordonnees = AddItem(Affichage, "Coordonnees", QString::fromUtf8("&Coordonnées de la vue..."), none,
                        &TFormKwo::CoordonneesClick);

  Study = new TStudyPanel(*this);

  N2 = add_menu("N2", "&?");
  Apropos = AddItem(N2, "Apropos", "A &propos...", QKeySequence(Qt::CTRL | Qt::Key_F1), &TFormKwo::AproposClick);
  Aide = AddItem(N2, "Aide", "&Aide...", QKeySequence(Qt::Key_F1), &TFormKwo::AideClick);

  AddSecondShortcut(QKeySequence(Qt::CTRL | Qt::Key_O), &TFormKwo::OuvrirClick);
  AddSecondShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q), &TFormKwo::QuitterClick);
  AddSecondShortcut(QKeySequence(Qt::CTRL | Qt::Key_C), &TFormKwo::CopierClick);
  // Ctrl and the "=" key that carries "+" on many keyboards.
  AddSecondShortcut(QKeySequence(Qt::CTRL | Qt::Key_Equal), &TFormKwo::ZoomAvantClick);
}

void TFormKwo::CreateClientArea() {
  ClientArea = new QWidget(this);
  ClientArea->setObjectName("ClientArea");
  setCentralWidget(ClientArea);

  PaintBox = new TPaintBox(ClientArea);
  PaintBox->OnPaint = [this](graph::TCanvas& canvas) { PaintBoxPaint(canvas); };
  PaintBox->OnMouseDown = [this](QMouseEvent* event) { PaintBoxMouseDown(event); };
  PaintBox->OnMouseMove = [this](QMouseEvent* event) { PaintBoxMouseMove(event); };
  PaintBox->OnMouseUp = [this](QMouseEvent* event) { PaintBoxMouseUp(event); };
  PaintBox->OnWheel = [this](QWheelEvent* event) { PaintBoxMouseWheel(event); };
  Gestures = std::make_unique<TViewGestures>(PaintBox, [this]() -> graph::TGraph* { return Graph.get(); });
  Gestures->OnMoved = [this] { PaintBox->repaint(); };
  Gestures->OnChanged = [this](bool rescaled) { ViewChanged(rescaled); };
  CreateMouseLabel();
  // Resizing starts once every component exists.
  ClientArea->installEventFilter(this);
}

QTableWidget& TFormKwo::ValueTable() {
  if (!StringGrid) CreateStringGrid();
  return *StringGrid;
}

void TFormKwo::CreateStringGrid() {
  StringGrid = new TStringGrid(kValueRows, kColumns, ClientArea);
  StringGrid->setObjectName("StringGrid");
  StringGrid->setAccessibleName("Tableau de valeurs");
  StringGrid->setFont(FormFont());
  StringGrid->setItemDelegate(new TValueDelegate(StringGrid));
  StringGrid->setHorizontalHeaderLabels({"X", "Y1", "Y2", "Y3", "Y4"});
  QHeaderView* rows = StringGrid->verticalHeader();
  rows->hide();
  rows->setMinimumSectionSize(1);
  rows->setDefaultSectionSize(kRowHeight);
  rows->setSectionResizeMode(QHeaderView::Fixed);
  QHeaderView* titles = StringGrid->horizontalHeader();
  titles->setMinimumSectionSize(1);
  titles->setSectionResizeMode(QHeaderView::Fixed);
  titles->setFixedHeight(kRowHeight);
  titles->setHighlightSections(false);
  // The titles cannot be selected, nor select their column.
  titles->setSectionsClickable(false);
  StringGrid->setCornerButtonEnabled(false);
  StringGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  StringGrid->setSelectionMode(QAbstractItemView::ContiguousSelection);
  StringGrid->setSelectionBehavior(QAbstractItemView::SelectItems);
  StringGrid->setTabKeyNavigation(true);
  // A number too wide for its column is cut at its end, never in its
  // middle; its tooltip holds it whole.
  StringGrid->setTextElideMode(Qt::ElideRight);
  StringGrid->setFocusPolicy(Qt::ClickFocus);  // not a tab stop
  StringGrid->installEventFilter(this);
  StringGrid->hide();
}

void TFormKwo::CreateMouseLabel() {
  LabelSouris = new QLabel("Rien", ClientArea);
  LabelSouris->setObjectName("LabelSouris");
  LabelSouris->setAccessibleName(QString::fromUtf8("Coordonnées sous la souris"));
  LabelSouris->setFont(FormFont());
  QPalette colours = LabelSouris->palette();
  colours.setColor(QPalette::Window, clBlue);
  colours.setColor(QPalette::WindowText, Qt::white);
  LabelSouris->setPalette(colours);
  LabelSouris->setAutoFillBackground(true);
  LabelSouris->setAttribute(Qt::WA_TransparentForMouseEvents);
  LabelSouris->hide();  // sized to its caption when shown
}

void TFormKwo::ShowMessageBox(const QString& caption, const QString& text) {
  // A formula that does not compile has the described box; any other message
  // reports a failure, where there is nothing to cancel.
  const bool formula_error = caption == QLatin1String("Erreur");
  // A file name that is not valid UTF-8 shows with U+FFFD.
  QMessageBox box(formula_error ? QMessageBox::NoIcon : QMessageBox::Warning, caption, ReadableName(text),
                  formula_error ? QMessageBox::Ok | QMessageBox::Cancel : QMessageBox::Ok, this);
  box.exec();
}

// ---- window events

bool TFormKwo::CurveMode() const { return !PaintBox->isHidden(); }

bool TFormKwo::eventFilter(QObject* watched, QEvent* event) {
  if (watched == ClientArea && event->type() == QEvent::Resize) {
    FormResize();
  } else if (watched == StringGrid && event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    // The item view's own copy would take the current cell alone.
    if (key->matches(QKeySequence::Copy)) {
      CopierClick();
      return true;
    }
    StringGridKeyDown(key->key());
  }
  return QMainWindow::eventFilter(watched, event);
}

void TFormKwo::FormResize() {
  if (width() < kMinimumSize || height() < kMinimumSize) {
    resize(std::max(width(), kMinimumSize), std::max(height(), kMinimumSize));
  }
  AlignClient();
  if (StringGrid && !StringGrid->isHidden()) {
    int column_width = ClientArea->width() / kColumns - 5;
    StringGrid->horizontalHeader()->setDefaultSectionSize(column_width);
    SetClientSize(kColumns * column_width + 25, ClientArea->height());
  }
  if (Graph) Graph->Resize(ToPixel(PaintBox->width()), ToPixel(PaintBox->height()));
}

// Components that are hidden keep their size, as the table mode relies on
// (the paint box is given the client size again when it comes back).
void TFormKwo::AlignClient() {
  for (QWidget* component : {static_cast<QWidget*>(PaintBox), static_cast<QWidget*>(StringGrid)}) {
    if (component && !component->isHidden()) component->setGeometry(ClientArea->rect());
  }
}

void TFormKwo::SetClientSize(int width, int height) {
  if (QSize(width, height) == ClientArea->size()) return;
  resize(this->width() + width - ClientArea->width(), this->height() + height - ClientArea->height());
}

// The description follows what was drawn (automatic steps included).
void TFormKwo::PaintBoxPaint(graph::TCanvas& canvas) {
  Draw(canvas);
  const QString description = Described(*this);
  if (PaintBox->accessibleDescription() != description) PaintBox->setAccessibleDescription(description);
}

void TFormKwo::DrawStudy(graph::TCanvas& canvas, bool under, bool mono) { Study->Paint(canvas, under, mono); }

void TFormKwo::PlaceMouseLabel(QPoint pointer) {
  LabelSouris->setText(FromCp1252(Graph->PositionText(ToPixel(pointer.x()), ToPixel(pointer.y()))));
  LabelSouris->adjustSize();
  const QPoint at = PaintBox->mapTo(ClientArea, pointer);
  const int room_x = std::max(0, ClientArea->width() - LabelSouris->width());
  const int room_y = std::max(0, ClientArea->height() - LabelSouris->height());
  LabelSouris->move(std::clamp(at.x() - LabelSouris->width(), 0, room_x), std::clamp(at.y(), 0, room_y));
}

void TFormKwo::ViewChanged(bool rescaled, TStepRun run) {
  if (rescaled) Graph->AdaptSteps();
  RecordChange(run);
  RefreshView();
}

void TFormKwo::PaintBoxMouseDown(QMouseEvent* event) {
  if (Gestures->Press(*event)) {
    LabelSouris->hide();
    return;
  }
  if (event->button() != Qt::LeftButton || !Graph) return;
  PlaceMouseLabel(event->position().toPoint());
  LabelSouris->show();
  LabelSouris->raise();
}

void TFormKwo::PaintBoxMouseMove(QMouseEvent* event) {
  if (Gestures->Move(*event)) return;
  if (!LabelSouris->isHidden() && Graph) PlaceMouseLabel(event->position().toPoint());
}

void TFormKwo::PaintBoxMouseUp(QMouseEvent* event) {
  LabelSouris->hide();
  Gestures->Release(*event);
}

void TFormKwo::PaintBoxMouseWheel(QWheelEvent* event) {
  if (!Graph) return;
  const int notches = WheelNotches.Take(event->angleDelta().y());
  const QPointF at = event->position();
  if (notches != 0 && ZoomAbout(*Graph, at.x(), at.y(), notches)) ViewChanged(true, TStepRun::Wheel);
}

bool TFormKwo::FormKeyDown(int key) {
  int dx = 0, dy = 0;
  switch (key) {
    case Qt::Key_Left: dx = 1; break;
    case Qt::Key_Right: dx = -1; break;
    case Qt::Key_Up: dy = -1; break;
    case Qt::Key_Down: dy = 1; break;
    default: return false;
  }
  arith::Real48 x1 = Graph->Xmin, x2 = Graph->Xmax, y1 = Graph->Ymin, y2 = Graph->Ymax;
  arith::Extended shift_x = dx * Graph->Xgrad.Widen(), shift_y = dy * Graph->Ygrad.Widen();
  // A shift beyond the Real48 range leaves the view where it is.
  if (AddReal(x1, shift_x) && AddReal(x2, shift_x) && AddReal(y1, shift_y) && AddReal(y2, shift_y) &&
      SetView(*Graph, {x1, x2, y1, y2})) {
    ViewChanged(false, TStepRun::ArrowKeys);
  }
  return true;
}

void TFormKwo::showEvent(QShowEvent* event) {
  // Decoding the icon's pictures is left to a window that is seen (an
  // exported picture never shows it), and to the moment after it is sent to
  // the screen: the show event comes before, and the start need not wait.
  if (windowIcon().isNull()) {
    QTimer::singleShot(0, this, [this] {
      if (windowIcon().isNull()) setWindowIcon(KwoIcon());
    });
  }
  QMainWindow::showEvent(event);
}

void TFormKwo::keyPressEvent(QKeyEvent* event) {
  if (Study->KeyDown(event)) return;
  if (Graph && CurveMode() && FormKeyDown(event->key())) return;
  QMainWindow::keyPressEvent(event);
}

void TFormKwo::dragEnterEvent(QDragEnterEvent* event) {
  if (event->mimeData()->hasUrls()) event->acceptProposedAction();
}

// Exactly one dropped file is opened; a drop of several changes nothing.
void TFormKwo::dropEvent(QDropEvent* event) {
  const QList<QUrl> urls = event->mimeData()->urls();
  event->acceptProposedAction();
  if (urls.size() == 1 && urls.first().isLocalFile()) LoadDocumentFile(FileNameOfUrl(urls.first()));
}

// ---- table mode

void TFormKwo::SetCell(int column, int row, const QString& text) {
  QTableWidgetItem* cell = StringGrid->item(row, column);
  if (cell) {
    cell->setText(text);
  } else {
    auto* item = new QTableWidgetItem(text);
    item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);  // numbers line up by their ends
    StringGrid->setItem(row, column, item);
  }
}

void TFormKwo::FillTable() {
  if (!Graph) return;
  ValueTable();
  if (TableStep.IsZero()) {
    // Before any drawing the x graduation is still to be chosen.
    if (Graph->Xgrad <= arith::Real48()) Graph->Xgrad = Graph->AutoXgrad();
    TableStep = Graph->Xgrad;
  }
  arith::Real48 x = Snapped(TableStart);
  // Rows past an x beyond the Real48 range have no x: they read "erreur".
  bool x_exists = true;
  for (int row = 0; row < StringGrid->rowCount(); ++row) {
    SetCell(0, row, x_exists ? FromCp1252(FormatReal(x, 8)) : "erreur");
    for (int i = 1; i <= 4; ++i) {
      if (FormulaHandles[i] == 0) continue;
      arith::Real48 y;
      bool ok = x_exists && EvalFormula(FormulaHandles[i], x, y);
      SetCell(i, row, ok ? FromCp1252(FormatReal(y, 8)) : "erreur");
    }
    x_exists = x_exists && AddReal(x, TableStep.Widen());
    x = Snapped(x);
  }
}

void TFormKwo::ClearUnusedColumns() {
  if (!StringGrid) return;  // a table not made yet has no cells
  for (int i = 1; i <= 4; ++i) {
    if (FormulaHandles[i] != 0) continue;
    for (int row = 0; row < StringGrid->rowCount(); ++row) SetCell(i, row, QString());
  }
}

void TFormKwo::StringGridKeyDown(int key) {
  if (StringGrid->currentColumn() != 0) return;
  const int row = StringGrid->currentRow();
  const bool first = row == 0, last = row == StringGrid->rowCount() - 1;
  int steps = 0;
  if (key == Qt::Key_Up && first) steps = -1;
  if (key == Qt::Key_Down && last) steps = 1;
  if (key == Qt::Key_PageDown && last) steps = 10;
  if (key == Qt::Key_PageUp && first) steps = -10;
  if (steps == 0) return;
  // A start beyond the Real48 range is not taken.
  if (AddReal(TableStart, steps * TableStep.Widen())) RefreshView();
}

void TFormKwo::RefreshView() {
  if (CurveMode()) {
    PaintBox->repaint();
  } else {
    FillTable();
  }
}

void TFormKwo::ChangeModeClick() {
  if (CurveMode()) {
    PaintBox->hide();
    LabelSouris->hide();
    ValueTable().show();
    StringGrid->setFocus();
    FormResize();
    FillTable();
    // The cell made current is the whole selection, and so what is copied.
    StringGrid->clearSelection();
    StringGrid->setCurrentCell(0, 0, QItemSelectionModel::Select);
    ChangeMode->setText("Mode Courbe");
  } else {
    // Keys must reach the form again: a hidden grid would keep the focus.
    StringGrid->clearFocus();
    StringGrid->hide();
    PaintBox->setGeometry(ClientArea->rect());
    FormResize();
    PaintBox->show();
    ChangeMode->setText("Mode Table");
  }
}

// ---- commands

void TFormKwo::QuitterClick() { close(); }

// The file type chosen in the dialog gives its suffix to a name without one.
void TFormKwo::ExporterimageClick() {
  if (!Graph) return;
  QFileDialog dialog(this, "Exporter l'image");
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setNameFilters({"Image PNG (*.png)", "Image SVG (*.svg)", "Document PDF (*.pdf)"});
  dialog.setDefaultSuffix("png");
  auto* options = new TExportOptions(dialog, QSize(Graph->Width, Graph->Height));
  connect(&dialog, &QFileDialog::filterSelected, &dialog, [&dialog, options](const QString& filter) {
    const QString suffix = filter.section("(*.", 1).chopped(1);
    dialog.setDefaultSuffix(suffix);
    TPictureKind kind;
    if (PictureKindOf("x." + suffix, kind)) options->SetKind(kind);
  });
  if (dialog.exec() != QDialog::Accepted) return;
  const QString fileName = SystemFileName(dialog.selectedFiles().value(0));
  TPictureKind kind;
  QString error;
  if (!PictureKindOf(fileName, kind)) {
    error = QString::fromUtf8("« %1 » ne finit ni par .png, ni par .svg, ni par .pdf.").arg(fileName);
  } else if (SavePictureAtSize(*this, options->Size(), fileName, kind, kind == TPictureKind::Png ? options->Scale() : 1,
                               error)) {
    return;
  }
  // The writer's texts start in lower case, to follow "kwo : " on the command line.
  ShowMessage("KWO", error.left(1).toUpper() + error.mid(1));
}

void TFormKwo::ImprimerClick() {
  if (!Graph) return;
  QPrinter printer(QPrinter::HighResolution);
  PreparePrinter(*this, printer);
  QPrintDialog dialog(&printer, this);
  if (dialog.exec() == QDialog::Accepted && !PrintPicture(*this, printer, windowFilePath())) {
    ShowMessage("KWO", "Impossible d'imprimer l'image.");
  }
}

void TFormKwo::TracerClick() {
  TInputForm& dialog = EnsureInputForm();
  for (int i = 1; i <= 4; ++i) dialog.InputFonc[i]->setText(FromCp1252(FormulaTexts[i]));
  if (dialog.exec() == QDialog::Accepted && Graph) {
    for (int i = 1; i <= 4; ++i) SetFormula(ToCp1252(dialog.InputFonc[i]->text()), i);
    ClearUnusedColumns();
    RecordChange();
  }
  RefreshView();
}

TConfigSettings TFormKwo::CurrentSettings() const {
  TConfigSettings settings;
  settings.TableStart = TableStart;
  settings.TableStep = TableStep;
  settings.ValueRows = StringGrid->rowCount();
  settings.PictureWidth = PaintBox->width();
  settings.PictureHeight = PaintBox->height();
  return settings;
}

void TFormKwo::TakeSettings(const TConfigSettings& settings) {
  TableStart = settings.TableStart;
  TableStep = settings.TableStep;
  StringGrid->setRowCount(settings.ValueRows);
  if (settings.PictureSizeChanged) SetClientSize(settings.PictureWidth, settings.PictureHeight);
}

void TFormKwo::ConfigurerClick() {
  if (!Graph) return;
  ValueTable();  // the dialog shows its row count
  TConfigDial& dialog = EnsureConfigDial();
  TConfigSettings settings = CurrentSettings();
  dialog.LoadConfigDialog(*Graph, settings);
  dialog.Couleurs->setChecked(ColorOption());
  dialog.TraitGras->setChecked(BoldOption());
  dialog.Legende->setChecked(LegendOption());
  if (dialog.exec() != QDialog::Accepted) return;
  dialog.ApplyConfigDialog(*Graph, settings, screen()->geometry().size());
  DocumentBounds = Graph->Bounds();
  RecordChange();
  TakeSettings(settings);
  RefreshView();
}

void TFormKwo::CopierClick() {
  if (!Graph) return;
  if (CurveMode()) {
    CopyPicture(*this);
  } else {
    CopyTable(*this);
  }
}

void TFormKwo::ZoomAvantClick() {
  if (Graph && ZoomAbout(*Graph, Graph->Width / 2.0, Graph->Height / 2.0, 1)) ViewChanged(true, TStepRun::KeyboardZoom);
}

void TFormKwo::ZoomArriereClick() {
  if (Graph && ZoomAbout(*Graph, Graph->Width / 2.0, Graph->Height / 2.0, -1)) ViewChanged(true, TStepRun::KeyboardZoom);
}

void TFormKwo::VueDocumentClick() {
  if (Graph && SetView(*Graph, DocumentBounds)) ViewChanged(true);
}

void TFormKwo::CoordonneesClick() {
  if (!Graph) return;
  Graph->SetAutoSteps();
  QMessageBox box(QMessageBox::Information, QString::fromUtf8("Coordonnées de la vue"), Described(*this),
                  QMessageBox::Ok, this);
  box.exec();
}

void TFormKwo::AproposClick() {
  TAboutBox about_box(this);
  about_box.exec();
}

void TFormKwo::AideClick() { ShowHelp(this, "Main_Index"); }
