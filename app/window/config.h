// TConfigDial: the configuration dialog, with the view bounds, graduations,
// grid style, drawing options, table settings and picture size on four
// pages. Created once at program start and reused: its two check boxes are
// the storage of the colour and bold options, and the page last shown stays.
#ifndef KWO_APP_WINDOW_CONFIG_H_
#define KWO_APP_WINDOW_CONFIG_H_

#include <initializer_list>

#include <QBoxLayout>
#include <QDialog>
#include <QSize>

#include "arith/real48.h"

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;

namespace graph {
class TGraph;
}

// What the dialog edits outside the graph; the main window copies it from
// and back to its own fields, grid and paint box.
struct TConfigSettings {
  arith::Real48 TableStart, TableStep;
  int ValueRows = 20;                        // 20..100
  int PictureWidth = 0, PictureHeight = 0;   // paint box client size
  bool PictureSizeChanged = false;           // set by ApplyConfigDialog when both size
                                             // fields are valid (screen rule applied)
};

// Sets a field's text whole, however long (QLineEdit::setText would cut it
// at the maximum length); typing stays limited to the field's 8 characters.
void SetFieldText(QLineEdit* field, const QString& text);

class TConfigDial : public QDialog {  // objectName "ConfigDial"
  Q_OBJECT

 public:
  // Caption "Configuration", client area 426 x 239, centred over its
  // owner's window at each showing; TraitGras unticked, Couleurs ticked.
  explicit TConfigDial(QWidget* parent = nullptr);

  // Fills every edit field and the grid style from the state (no radio
  // button ticked for an Options value that is none of the three styles);
  // leaves the check boxes and the page alone.
  void LoadConfigDialog(const graph::TGraph& graph, const TConfigSettings& settings);
  // Takes the fields back in order: bounds (only when all four are numbers),
  // graduations, grid style, rows (clamped to 20..100), step (absolute value,
  // not 0), start, picture size (a size within 20 pixels of the screen's
  // width or 40 of its height becomes the full screen size). A field whose
  // text is not a number leaves its setting unchanged. `screen` is the
  // screen size for the picture size rule.
  void ApplyConfigDialog(graph::TGraph& graph, TConfigSettings& settings, QSize screen);

  QCheckBox* Couleurs;   // colour option
  QCheckBox* TraitGras;  // bold option
  QCheckBox* Legende;    // legend option
  QLineEdit *InputXmin, *InputXmax, *InputYmin, *InputYmax, *InputXgrad, *InputYgrad,
      *InputXdep, *InputPas, *InputNbLignes, *InputLargeur, *InputHauteur;
  QRadioButton *BoutonPoints, *BoutonQuadri, *BoutonRien;
  // The three grid styles as one exclusive group: one Tab stop, the arrow
  // keys move the tick.
  QButtonGroup* GridStyle;
  QTabWidget* Notebook;
  QPushButton *OKBtn, *CancelBtn;

 public slots:
  // Each ticks its own button and unticks the other two.
  void BoutonPointsClick();
  void BoutonQuadriClick();
  void BoutonRienClick();

 protected:
  // The first field of the page shown takes the focus, at every showing.
  void showEvent(QShowEvent* event) override;

 private:
  // The step fields' texts as last loaded: a different text was typed.
  QString LoadedXgrad, LoadedYgrad;
  QWidget* NewAxesPage();
  QWidget* NewGraphiquesPage();
  QWidget* NewTablePage();
  QWidget* NewTaillePage();
  // One labelled edit field of a group box, stored into *Field.
  struct TFieldSpec {
    const char* Label;  // UTF-8
    QLineEdit** Field;
    const char* Name;
  };
  QWidget* NewPage(const QString& name, QBoxLayout::Direction direction,
                   std::initializer_list<QGroupBox*> boxes);
  QGroupBox* NewGroupBox(const QString& name, const QString& title);
  QGroupBox* NewFieldBox(const QString& name, const QString& title,
                         std::initializer_list<TFieldSpec> fields);
  QLineEdit* NewField(const QString& name);
  QCheckBox* NewCheckBox(const QString& name, const QString& text);
  QRadioButton* NewRadio(const QString& name, const QString& text);
  void TickOnly(QRadioButton* ticked);
  // Ticks exactly the buttons whose flag is set (possibly none).
  void TickGridStyle(bool points, bool quadri, bool rien);
  QWidget* FirstField(int page) const;
};

#endif  // KWO_APP_WINDOW_CONFIG_H_
