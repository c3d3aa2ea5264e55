// TFormKwo's document commands: the current file and the title, Nouveau,
// Ouvrir, Sauver, Sauver sous, the recent documents, the question before
// unsaved changes are lost, and Annuler and Rétablir.
#include <QAction>
#include <QCloseEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <unistd.h>

#include "document/document.h"
#include "document/filename.h"
#include "document/inifile.h"
#include "window/ukwow.h"

namespace {

// Carries the window from one document to another and keeps the undo history, file name, title and
// recent list in step. Opening, starting afresh and closing first pass MaySaveChanges, which may
// lead through SaveTo and SaveAs; a cancelled or failed save stops the command. History decides
// whether there are unsaved changes: it is reset when a document is opened or started and marked
// when one is saved.
const QString kCaption = QStringLiteral("KWO");

// The name of the file alone, readable whatever its bytes.
QString ShownName(const QString& fileName) {
  return fileName.isEmpty() ? QStringLiteral("Sans titre") : ReadableName(QFileInfo(fileName).fileName());
}

}  // namespace

void TFormKwo::CreateFileItems() {
  Nouveau = AddItem(Fichier, "Nouveau", "&Nouveau", QKeySequence(Qt::CTRL | Qt::Key_N), &TFormKwo::NouveauClick);
  Sauver = AddItem(Fichier, "Sauver", "Sa&uver", QKeySequence(Qt::CTRL | Qt::Key_S), &TFormKwo::SauverClick);
  Recents = Fichier->addMenu(QStringLiteral("Documents &récents"));
  Recents->setObjectName("Recents");
  Recents->menuAction()->setObjectName("Recents");
  Recents->setToolTipsVisible(true);
  // Rebuilt at each opening of the menu, so changes to the list need no update here.
  connect(Recents, &QMenu::aboutToShow, this, &TFormKwo::FillRecentMenu);
  FillRecentMenu();
}

void TFormKwo::CreateEditMenu() {
  // The undo stack itself enables and disables the two actions it creates.
  Annuler = History.Stack.createUndoAction(this, "&Annuler");
  Annuler->setObjectName("Annuler");
  Annuler->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
  Retablir = History.Stack.createRedoAction(this, QStringLiteral("&Rétablir"));
  Retablir->setObjectName("Retablir");
  Retablir->setShortcuts({QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
  Edition->addActions({Annuler, Retablir});
}

// ---- the current document

void TFormKwo::ChangeDocument(const TDocumentState& state, TStepRun run) {
  // The state goes in first because RecordChange reads it back through State().
  SetState(state);
  RecordChange(run);
  RefreshView();
}

void TFormKwo::RecordChange(TStepRun run) { History.Record(State(), run); }

void TFormKwo::DocumentOpened(const QString& fileName) {
  // Takes the present state as the unmodified starting point, so the document must be loaded
  // before this call.
  History.Reset(State());
  SetDocumentFile(fileName);
  RecentDocuments.Add(fileName);
}

void TFormKwo::SetDocumentFile(const QString& fileName) {
  setWindowFilePath(fileName);
  UpdateTitle();
}

// "[*]" is where Qt puts the mark of unsaved changes (setWindowModified);
// one in a file's name is doubled, which Qt shows as it is.
void TFormKwo::UpdateTitle() {
  const QString file = DocumentFile();
  // A file "a[*].kwo" gives "a[*][*].kwo[*] - KWO": the doubled mark is shown as text and the last
  // one is the place for the sign of changes.
  setWindowTitle(file.isEmpty() ? QStringLiteral("KWO[*]")
                                : ShownName(file).replace("[*]", "[*][*]") + "[*] - KWO");
}

bool TFormKwo::MaySaveChanges() {
  if (!History.IsModified()) return true;
  QMessageBox box(QMessageBox::Question, kCaption,
                  QStringLiteral("Enregistrer les modifications de « %1 » ?").arg(ShownName(DocumentFile())),
                  QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, this);
  box.button(QMessageBox::Save)->setText("Enregistrer");
  box.button(QMessageBox::Discard)->setText("Ne pas enregistrer");
  box.button(QMessageBox::Cancel)->setText("Annuler");
  box.setDefaultButton(QMessageBox::Save);
  box.setEscapeButton(QMessageBox::Cancel);
  switch (box.exec()) {
    // The save's own result is the answer, so a failed save, or a file dialog cancelled for an
    // untitled document, counts as a no and the changes stay.
    case QMessageBox::Save: return SaveTo(DocumentFile());
    case QMessageBox::Discard: return true;
    default: return false;
  }
}

void TFormKwo::closeEvent(QCloseEvent* event) {
  if (MaySaveChanges()) {
    event->accept();
  } else {
    event->ignore();
  }
}

// ---- opening

bool TFormKwo::LoadDocumentFile(const QString& fileName) {
  TIniDocument ini;
  // The file is read into ini before anything else: on an error the current document is untouched
  // and no question about saving is asked.
  if (const int error = ReadDocumentFile(fileName, ini)) {
    ShowMessage(kCaption, CannotOpenText(fileName, error));
    return false;
  }
  if (!MaySaveChanges()) return false;
  // Loading comes before DocumentOpened, which records the new state in the history.
  LoadDocument(*this, ini);
  DocumentOpened(fileName);
  RefreshView();
  return true;
}

void TFormKwo::OuvrirClick() {
  QFileDialog dialog(this, "Ouvrir un fichier");
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setFileMode(QFileDialog::ExistingFile);
  dialog.setNameFilters({"Fichier kwo (*.kwo)", "Tout fichier (*)"});
  dialog.setDefaultSuffix("kwo");
  if (dialog.exec() == QDialog::Accepted) LoadDocumentFile(SystemFileName(dialog.selectedFiles().value(0)));
}

void TFormKwo::NouveauClick() {
  if (!MaySaveChanges()) return;
  SetState(StartState());
  // Read after SetState, so that it holds the new document's bounds.
  DocumentBounds = Graph->Bounds();
  TableStart = TableStep = arith::Real48();
  // Comes once the fresh state is in place; the empty file name then makes the next save ask for
  // one.
  History.Reset(State());
  SetDocumentFile(QString());
  RefreshView();
}

void TFormKwo::FillRecentMenu() {
  // The menu owns the actions it made, so clearing deletes them and their connections.
  Recents->clear();
  const QStringList files = RecentDocuments.Files();
  for (int i = 0; i < files.size(); ++i) {
    QAction* item = Recents->addAction(QStringLiteral("&%1 %2").arg(i + 1).arg(ShownName(files[i])));
    item->setToolTip(ReadableName(files[i]));
    // The name is captured by copy, since files is gone by the time an entry is chosen.
    connect(item, &QAction::triggered, this, [this, file = files[i]] { OpenRecent(file); });
  }
  if (files.isEmpty()) Recents->addAction("Aucun document")->setEnabled(false);
}

// A document that is gone leaves the list, with a word why. Asked on the
// name's bytes: QFileInfo would look for the UTF-8 of a name that is not.
void TFormKwo::OpenRecent(const QString& fileName) {
  // F_OK asks only whether the file exists. One that exists but cannot be read goes on to
  // LoadDocumentFile, which reports the error and leaves the list alone.
  if (access(FileNameBytes(fileName).constData(), F_OK) == 0) {
    LoadDocumentFile(fileName);
    return;
  }
  RecentDocuments.Remove(fileName);
  ShowMessage(kCaption, QStringLiteral("« %1 » n'existe plus : il est retiré des documents récents.")
                            .arg(ReadableName(fileName)));
}

// ---- saving

bool TFormKwo::SaveTo(const QString& fileName) {
  // An empty name goes to SaveAs, which calls back here with the name chosen.
  if (fileName.isEmpty()) return SaveAs();
  // A failed save returns before MarkSaved, so the document still counts as modified and keeps its
  // name.
  if (!SaveDocument(*this, fileName)) return false;
  History.MarkSaved();
  SetDocumentFile(fileName);
  RecentDocuments.Add(fileName);
  return true;
}

bool TFormKwo::SaveAs() {
  QFileDialog dialog(this, "Sauver dans un fichier");
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setNameFilter("Fichier kwo (*.kwo)");
  dialog.setDefaultSuffix("kwo");
  dialog.setOption(QFileDialog::DontConfirmOverwrite);
  // Cancelling the dialog gives false without trying to save, which MaySaveChanges passes on as a
  // refusal.
  return dialog.exec() == QDialog::Accepted && SaveTo(SystemFileName(dialog.selectedFiles().value(0)));
}

void TFormKwo::SauversousClick() { SaveAs(); }

// An untitled document has an empty name, so this asks for one just as SauversousClick does.
void TFormKwo::SauverClick() { SaveTo(DocumentFile()); }
