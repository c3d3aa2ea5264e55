// The size and scale of "Exporter l'image...".
#include "window/exportoptions.h"

#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QSpinBox>

#include "document/curvedocument.h"
#include "graph.h"

namespace {

// Adds a row of size and scale choices to a file dialog, and saves a picture at a size other than
// the graph's own. Size and Scale read the row back, the chosen radio button and the enabled state
// of the scale box deciding which numbers count. SavePictureAtSize works on the document's own
// graph, resizing it for the save and putting it back.
QSpinBox* NewSpinBox(QWidget* parent, const char* name, int low, int high, int value, const QString& accessible) {
  auto* box = new QSpinBox(parent);
  box->setObjectName(name);
  // Set before the value: a new spin box runs from 0 to 99 and would cut a width of 800.
  box->setRange(low, high);
  box->setValue(value);
  box->setAccessibleName(accessible);
  return box;
}

}  // namespace

TExportOptions::TExportOptions(QFileDialog& dialog, QSize window) : QWidget(&dialog), Window(window) {
  setObjectName("ExportOptions");
  TailleFenetre = new QRadioButton(
      QString::fromUtf8("Taille de la fenêtre (%1 x %2)").arg(window.width()).arg(window.height()), this);
  TailleFenetre->setObjectName("TailleFenetre");
  AutreTaille = new QRadioButton(QStringLiteral("Autre taille :"), this);
  AutreTaille->setObjectName("AutreTaille");
  TailleFenetre->setChecked(true);
  Largeur = NewSpinBox(this, "Largeur", 1, graph::PixelLimit, window.width(), QStringLiteral("Largeur"));
  Hauteur = NewSpinBox(this, "Hauteur", 1, graph::PixelLimit, window.height(), QStringLiteral("Hauteur"));
  Echelle = NewSpinBox(this, "Echelle", 1, kMaxPngScale, 1, QString::fromUtf8("Échelle"));
  auto* scale_label = new QLabel(QString::fromUtf8("Échelle (PNG) :"), this);
  scale_label->setBuddy(Echelle);
  for (QSpinBox* side : {Largeur, Hauteur}) {
    // TailleFenetre was ticked before this connection, so the starting state is set by hand;
    // toggled keeps it in step afterwards.
    side->setEnabled(false);
    connect(AutreTaille, &QRadioButton::toggled, side, &QWidget::setEnabled);
  }

  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  row->addWidget(TailleFenetre);
  row->addWidget(AutreTaille);
  row->addWidget(Largeur);
  row->addWidget(new QLabel(QStringLiteral("x"), this));
  row->addWidget(Hauteur);
  row->addSpacing(12);
  row->addWidget(scale_label);
  row->addWidget(Echelle);
  row->addStretch();
  // Qt's own dialog lays its fields on a grid: a row of their own below.
  if (auto* grid = qobject_cast<QGridLayout*>(dialog.layout())) grid->addWidget(this, grid->rowCount(), 0, 1, -1);
}

QSize TExportOptions::Size() const {
  return AutreTaille->isChecked() ? QSize(Largeur->value(), Hauteur->value()) : Window;
}

// A disabled box keeps its number, which counts again once SetKind returns to PNG.
int TExportOptions::Scale() const { return Echelle->isEnabled() ? Echelle->value() : 1; }

void TExportOptions::SetKind(TPictureKind kind) { Echelle->setEnabled(kind == TPictureKind::Png); }

bool SavePictureAtSize(TCurveDocument& doc, QSize size, const QString& fileName, TPictureKind kind, int scale,
                       QString& error) {
  graph::TGraph& graph = *doc.Graph;
  const QSize own(graph.Width, graph.Height);
  if (size == own) return SavePicture(doc, fileName, kind, scale, false, error);
  // Kept aside before the resize, to be set again at the end.
  const graph::TViewBounds view = graph.Bounds();
  // The size must fit 16 bits; the row's spin boxes stop at graph::PixelLimit.
  graph.Resize(int16_t(size.width()), int16_t(size.height()));
  const bool saved = SavePicture(doc, fileName, kind, scale, false, error);
  // Runs whether or not the save succeeded. The size goes back first, then the bounds, so that the
  // saved view has the last word.
  graph.Resize(int16_t(own.width()), int16_t(own.height()));
  graph.SetBounds(view.Xmin, view.Xmax, view.Ymin, view.Ymax);
  return saved;
}
