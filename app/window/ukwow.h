// TFormKwo: the program's main window. It shows the curves of the four
// formula slots over the graph (curve mode) or a table of their values (table
// mode), carries the menu of every command, shows the world coordinates under
// the mouse while the left button is held, pans with the arrow keys and opens
// documents dropped on it. It is the program's curve document, whose graph
// object and engine handles it owns, with its file (the title shows its name
// and a mark for unsaved changes), its steps of undo and redo and the list of
// recent documents.
#ifndef KWO_APP_WINDOW_UKWOW_H_
#define KWO_APP_WINDOW_UKWOW_H_

#include <QLabel>
#include <QMainWindow>
#include <QString>
#include <QTableWidget>
#include <functional>
#include <memory>
#include <string>

#include "arith/real48.h"
#include "document/curvedocument.h"
#include "window/viewgestures.h"
#include "window/recent.h"
#include "window/undo.h"
#include "window/zoom.h"

class QAction;
class QMenu;
class TConfigDial;
class TInputForm;
class TPaintBox;
class TStudyPanel;
struct TConfigSettings;

namespace graph {
class TCanvas;
}

class TFormKwo : public QMainWindow, public TCurveDocument {  // objectName "FormKwo", title "KWO"
  Q_OBJECT

 public:
  // FormCreate: 500 x 400 centred on the screen, the document's start state
  // over the paint box. Messages are modal boxes owned by the window (a
  // formula error with OK and Cancel and no icon, any other a warning with
  // OK), unless ShowMessage is replaced (tests record the texts instead).
  explicit TFormKwo(QWidget* parent = nullptr);

  // Table mode: x of the first row, and the step (0 = the x graduation).
  arith::Real48 TableStep, TableStart;

  // Opens fileName when it is a KWO document, after the question about
  // unsaved changes; the view is refreshed, the history forgotten and the
  // file becomes the current one and the first recent document. Otherwise
  // a warning says why and the document stays as it was. False when
  // nothing was opened (also when the question was cancelled).
  bool LoadDocumentFile(const QString& fileName);

  // Every change of the document is recorded through one of these, so that
  // it can be undone (window/undo.h): ChangeDocument applies a new state,
  // records the step and refreshes the view; RecordChange records a change
  // already made in place (from the state last recorded), and leaves the
  // painting to the caller. Steps of the same run (run other than
  // TStepRun::None) that follow each other closely are one step.
  void ChangeDocument(const TDocumentState& state, TStepRun run = TStepRun::None);
  void RecordChange(TStepRun run = TStepRun::None);
  // The document now is that of fileName, as read from it: the history
  // starts afresh, the title shows it, and it is the first recent document.
  void DocumentOpened(const QString& fileName);

  // The current document's file ("" when there is none), shown in the title
  // as "name.kwo - KWO" ("KWO" alone without one).
  QString DocumentFile() const { return windowFilePath(); }
  void SetDocumentFile(const QString& fileName);
  // When there are unsaved changes, asks "Enregistrer les modifications
  // de « name » ?": true to go on (saved, or not to be), false to keep
  // everything as it is (cancelled, or the save failed).
  bool MaySaveChanges();

  TDocumentHistory History;
  TRecentDocuments RecentDocuments;
  // Repaints the curves at once, or recomputes the table.
  void RefreshView();
  // Recomputes every value row (nothing while Graph is absent).
  void FillTable();
  // Blanks the value cells of every slot without a handle.
  void ClearUnusedColumns() override;
  // The study's area, tangent and markers (window/studypanel.h).
  void DrawStudy(graph::TCanvas& canvas, bool under, bool mono) override;
  // Whether the curves are shown rather than the table.
  bool CurveMode() const;
  // StringGrid, made first if it is not yet.
  QTableWidget& ValueTable();

  // Components, with their object names.
  TPaintBox* PaintBox = nullptr;
  // Title row as its header, one value row per row; made when first
  // needed (null until then).
  QTableWidget* StringGrid = nullptr;
  QLabel* LabelSouris = nullptr;
  QMenu *Fichier = nullptr, *Edition = nullptr, *Menu = nullptr, *Affichage = nullptr, *N2 = nullptr;
  QAction *Ouvrir = nullptr, *Sauversous = nullptr, *N4 = nullptr, *Quitter = nullptr;
  QAction *Exporterimage = nullptr, *Imprimer = nullptr;
  QAction *Nouveau = nullptr, *Sauver = nullptr, *Annuler = nullptr, *Retablir = nullptr;
  // "Documents récents": one item a document, made when the menu opens.
  QMenu* Recents = nullptr;
  QAction *Tracer = nullptr, *Configurer = nullptr, *Copier = nullptr, *N1 = nullptr, *ChangeMode = nullptr;
  QAction *ZoomAvant = nullptr, *ZoomArriere = nullptr, *VueDocument = nullptr, *Coordonnees = nullptr;
  QAction *Apropos = nullptr, *Aide = nullptr;
  // The two dialogs, made when first shown and kept from then on.
  TInputForm* InputForm = nullptr;
  TConfigDial* ConfigDial = nullptr;
  // The menu "Étude", the trace and the study's results (window/studypanel.h).
  TStudyPanel* Study = nullptr;

 public slots:
  void OuvrirClick();
  void SauversousClick();
  // Saves to the current file, or as "Sauver sous..." when there is none.
  void SauverClick();
  // The program's start state, without a file, after the question.
  void NouveauClick();
  void QuitterClick();
  // The paint box's picture to a PNG, SVG or PDF file named in a save dialog.
  void ExporterimageClick();
  // The paint box's picture on a page, through the print dialog.
  void ImprimerClick();
  void TracerClick();
  void ConfigurerClick();
  void CopierClick();
  void ChangeModeClick();
  // Zoom about the view's centre by the wheel's factor, in or out.
  void ZoomAvantClick();
  void ZoomArriereClick();
  // Back to the document's bounds (DocumentBounds).
  void VueDocumentClick();
  // The curves and the view's bounds and steps in words, in a box that the
  // keyboard reaches (Alt+A, C) and a screen reader reads.
  void CoordonneesClick();
  void AproposClick();
  void AideClick();

 protected:
  void showEvent(QShowEvent* event) override;
  // Asks about unsaved changes first; Annuler keeps the window.
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  void CreateMenu();
  void CreateFileItems();
  void CreateEditMenu();
  void FillRecentMenu();
  void OpenRecent(const QString& fileName);
  // The save of "Sauver" and "Sauver sous..."; false when not saved.
  bool SaveAs();
  bool SaveTo(const QString& fileName);
  void UpdateTitle();
  void CreateClientArea();
  void CreateStringGrid();
  void CreateMouseLabel();
  QAction* AddItem(QMenu* menu, const char* name, const QString& caption, const QKeySequence& shortcut,
                   void (TFormKwo::*handler)());
  void AddSecondShortcut(const QKeySequence& key, void (TFormKwo::*handler)());
  void ShowMessageBox(const QString& caption, const QString& text);
  TInputForm& EnsureInputForm();
  TConfigDial& EnsureConfigDial();

  void FormResize();
  // Every shown component gets the whole client area.
  void AlignClient();
  void SetClientSize(int width, int height);
  void PaintBoxPaint(graph::TCanvas& canvas);
  void PaintBoxMouseDown(QMouseEvent* event);
  void PaintBoxMouseMove(QMouseEvent* event);
  void PaintBoxMouseUp(QMouseEvent* event);
  // Each whole notch zooms about the point under the pointer.
  void PaintBoxMouseWheel(QWheelEvent* event);
  // The caption at the pointer, the label's right edge on it, moved inside
  // the client area as close to the pointer as it fits.
  void PlaceMouseLabel(QPoint pointer);
  // After a change of the view that is not a choice of step: the steps
  // follow a new scale (a zoom), the change is recorded as a step of run,
  // and the view is refreshed.
  void ViewChanged(bool rescaled, TStepRun run = TStepRun::None);
  // The arrow keys move the bounds by one graduation; false for other keys,
  // which are not consumed.
  bool FormKeyDown(int key);
  void StringGridKeyDown(int key);
  void SetCell(int column, int row, const QString& text);
  TConfigSettings CurrentSettings() const;
  void TakeSettings(const TConfigSettings& settings);

  QWidget* ClientArea = nullptr;
  TWheelNotches WheelNotches;
  std::unique_ptr<TViewGestures> Gestures;
};

#endif  // KWO_APP_WINDOW_UKWOW_H_
