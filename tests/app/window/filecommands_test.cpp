// The current document: its name in the title, Sauver in place, Nouveau,
// the recent documents, the question before unsaved changes are lost, and
// the files that are not opened, driven as a user drives the window.
#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QWindow>
#include <unistd.h>

#include <fstream>

#include "document/document.h"
#include "document/filename.h"
#include "formfixture.h"
#include "window/input.h"
#include "window/recent.h"
#include "window/startwindow.h"

namespace {

// The start state as a window shows it: the graduations chosen at its drawing.
TDocumentState ShownStartState(const TFormKwo& form) {
  TDocumentState state = StartState();
  state.Xgrad = form.Graph->AutoXgrad();
  state.Ygrad = form.Graph->AutoYgrad();
  return state;
}

const std::string kDocument = "; mes courbes\r\n[kwo]\r\ny1=SIN(X)\r\ny3=COS(X)\r\nxgrad=1\r\nygrad=1\r\n";

class FileCommandsTest : public FormTest {
 protected:
  FileCommandsTest() { form.RecentDocuments = TRecentDocuments(Path("kwo.conf")); }

  QString Path(const QString& name) const { return QDir(dir.path()).filePath(name); }

  QString WriteFile(const QString& name, const std::string& bytes) const {
    QFile file(Path(name));
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes.data(), static_cast<qint64>(bytes.size()));
    return Path(name);
  }

  static std::string Content(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : "<unreadable>";
  }

  QString Title() const { return form.windowHandle()->title(); }

  // A change as the user makes one: slot `slot` set in the formulas' dialog.
  void Define(int slot, const QString& text) {
    AnswerNextDialog([=] {
      form.InputForm->InputFonc[slot]->setText(text);
      form.InputForm->accept();
    });
    form.TracerClick();
  }

  // The next question is answered with `answer`; its text goes to *text.
  void AnswerQuestion(QMessageBox::StandardButton answer, QString* text = nullptr) {
    AnswerNextDialog([=] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      ASSERT_NE(box, nullptr);
      if (text) *text = box->text() + " | " + box->button(QMessageBox::Save)->text() + " / " +
                        box->button(QMessageBox::Discard)->text() + " / " +
                        box->button(QMessageBox::Cancel)->text();
      box->button(answer)->click();
    });
  }

  // The next file dialog takes `name`.
  static void AnswerFileDialog(const QString& name) {
    AnswerNextDialog([=] {
      auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
      ASSERT_NE(dialog, nullptr);
      dialog->selectFile(name);
      QMetaObject::invokeMethod(dialog, "accept");
    });
  }

  QTemporaryDir dir;
};

TEST_F(FileCommandsTest, TitleShowsTheDocumentAndItsUnsavedChanges) {
  EXPECT_EQ(Title(), "KWO");
  EXPECT_TRUE(form.LoadDocumentFile(WriteFile("courbes.kwo", kDocument)));
  EXPECT_EQ(Title(), "courbes.kwo - KWO");
  EXPECT_EQ(form.windowFilePath(), Path("courbes.kwo"));
  Define(2, "X");
  EXPECT_EQ(Title(), "courbes.kwo* - KWO");
  form.SauverClick();
  EXPECT_EQ(Title(), "courbes.kwo - KWO");
  // Qt's mark in a name is the name's own.
  ASSERT_TRUE(form.LoadDocumentFile(WriteFile("a[*]b.kwo", kDocument)));
  Define(2, "X");
  EXPECT_EQ(Title(), "a[*]b.kwo* - KWO");
}

// A document is not refused for its size: megabytes of notes open.
TEST_F(FileCommandsTest, ALargeDocumentOpens) {
  std::string notes;
  for (int i = 0; i < 100000; ++i) notes += "; notes de la séance " + std::to_string(i) + "\r\n";
  ASSERT_GT(notes.size(), 2u << 20);
  EXPECT_TRUE(form.LoadDocumentFile(WriteFile("notes.kwo", notes + kDocument)));
  EXPECT_EQ(form.FormulaTexts[3], "COS(X)");
  EXPECT_TRUE(messages.isEmpty());
}

// The lost formula of an older file: Y3 emptied and saved in place stays empty.
TEST_F(FileCommandsTest, SauverWritesInPlaceWhatTheWindowShows) {
  const QString path = WriteFile("courbes.kwo", kDocument);
  ASSERT_TRUE(form.LoadDocumentFile(path));
  Define(3, "");
  form.activateWindow();
  ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &form; }));
  QTest::keyClick(&form, Qt::Key_S, Qt::ControlModifier);  // no dialog
  const std::string saved = Content(path);
  EXPECT_EQ(saved.find("y3"), std::string::npos) << saved;
  EXPECT_EQ(saved.rfind("; mes courbes\r\n[kwo]\r\ny1=SIN(X)\r\n", 0), 0u) << saved;
  form.SetFormula("X", 3);
  ASSERT_TRUE(form.LoadDocumentFile(path));
  EXPECT_EQ(form.FormulaTexts[3], "");
  EXPECT_EQ(form.FormulaHandles[3], 0);
  EXPECT_TRUE(messages.isEmpty());
}

// Without a name, Sauver asks for one as "Sauver sous..." does; the name
// then is the document's.
TEST_F(FileCommandsTest, SauverWithoutANameAsksForOne) {
  Define(1, "X");
  AnswerFileDialog(Path("neuf.kwo"));
  form.SauverClick();
  EXPECT_NE(Content(Path("neuf.kwo")).find("y1=X\r\n"), std::string::npos);
  EXPECT_EQ(Title(), "neuf.kwo - KWO");
  EXPECT_EQ(form.RecentDocuments.Files(), QStringList{Path("neuf.kwo")});
}

// A file that is not a document changes nothing and says why.
TEST_F(FileCommandsTest, APictureIsNotOpened) {
  ASSERT_TRUE(form.LoadDocumentFile(WriteFile("courbes.kwo", kDocument)));
  const TDocumentState before = form.State();
  const QString png = WriteFile("image.png", "\x89PNG\r\n\x1A\n\0\0\0\rIHDR");
  EXPECT_FALSE(form.LoadDocumentFile(png));
  EXPECT_TRUE(form.State() == before);
  EXPECT_EQ(Title(), "courbes.kwo - KWO");
  EXPECT_EQ(messages, QStringList{QString::fromUtf8("KWO | Impossible d'ouvrir « %1 » : n'est pas un document KWO.")
                                      .arg(png)});
  EXPECT_EQ(form.RecentDocuments.Files(), QStringList{Path("courbes.kwo")});
}

TEST_F(FileCommandsTest, NouveauGivesTheStartStateWithoutAName) {
  ASSERT_TRUE(form.LoadDocumentFile(WriteFile("courbes.kwo", kDocument)));
  form.Graph->Options = 5;
  form.SetBoldOption(true);
  form.NouveauClick();  // no question: nothing went through the history
  EXPECT_TRUE(form.State() == ShownStartState(form));
  EXPECT_EQ(Title(), "KWO");
  EXPECT_FALSE(form.History.Stack.canUndo());
  EXPECT_EQ(form.Nouveau->shortcut(), QKeySequence("Ctrl+N"));
}

// Everything that would lose the changes asks first. Annuler keeps all,
// "Ne pas enregistrer" goes on, Enregistrer saves, then goes on.
TEST_F(FileCommandsTest, TheQuestionComesBeforeChangesAreLost) {
  const QString other = WriteFile("autre.kwo", "[kwo]\r\ny1=2*X\r\n");
  const struct {
    const char* name;
    std::function<void(TFormKwo&)> command;
    std::function<bool(TFormKwo&)> done;
  } commands[] = {
      {"Quitter", [](TFormKwo& f) { f.QuitterClick(); }, [](TFormKwo& f) { return !f.isVisible(); }},
      {"Nouveau", [](TFormKwo& f) { f.NouveauClick(); }, [](TFormKwo& f) { return f.FormulaTexts[1].empty(); }},
      {"Ouvrir", [=](TFormKwo& f) { f.LoadDocumentFile(other); },
       [](TFormKwo& f) { return f.FormulaTexts[1] == "2*X"; }},
      {"a dropped file", [=](TFormKwo& f) { Drop(f, {other}); },
       [](TFormKwo& f) { return f.FormulaTexts[1] == "2*X"; }},
  };
  const struct {
    QMessageBox::StandardButton answer;
    bool goes_on, saved;
  } answers[] = {{QMessageBox::Cancel, false, false}, {QMessageBox::Discard, true, false}, {QMessageBox::Save, true, true}};
  for (const auto& command : commands) {
    for (const auto& answer : answers) {
      SCOPED_TRACE(std::string(command.name) + " " + std::to_string(answer.answer));
      const QString path = WriteFile("courbes.kwo", kDocument);
      form.show();
      ASSERT_TRUE(form.LoadDocumentFile(path));
      Define(1, "X*X");
      QString asked;
      AnswerQuestion(answer.answer, &asked);
      command.command(form);
      EXPECT_EQ(asked, QString::fromUtf8("Enregistrer les modifications de « courbes.kwo » ? | "
                                         "Enregistrer / Ne pas enregistrer / Annuler"));
      EXPECT_EQ(command.done(form), answer.goes_on);
      EXPECT_EQ(Content(path).find("y1=X*X") != std::string::npos, answer.saved);
      if (!answer.goes_on) {
        EXPECT_TRUE(form.isVisible() && form.FormulaTexts[1] == "X*X");
      }
      form.History.Reset(form.State());
    }
  }
}

TEST_F(FileCommandsTest, NoQuestionWithoutChangesNorWhenUndoneToTheSavedState) {
  ASSERT_TRUE(form.LoadDocumentFile(WriteFile("courbes.kwo", kDocument)));
  Define(2, "X");
  form.Annuler->trigger();
  form.NouveauClick();  // a question would wait for an answer that never comes
  EXPECT_TRUE(form.State() == ShownStartState(form));
  form.close();
  EXPECT_FALSE(form.isVisible());
}

TEST_F(FileCommandsTest, TheQuestionNamesADocumentWithoutAFile) {
  Define(1, "X");
  QString asked;
  AnswerQuestion(QMessageBox::Cancel, &asked);
  form.NouveauClick();
  EXPECT_TRUE(asked.startsWith(QString::fromUtf8("Enregistrer les modifications de « Sans titre » ?")));
  EXPECT_EQ(form.FormulaTexts[1], "X");
}

// Newest first, each once, at most eight; the menu lists them and opens one.
TEST_F(FileCommandsTest, RecentDocumentsListTheLastOpenedAndSaved) {
  QStringList paths;
  for (int i = 0; i < 10; ++i) paths.append(WriteFile(QString("doc%1.kwo").arg(i), "[kwo]\r\ny1=X\r\n"));
  for (const QString& path : paths) ASSERT_TRUE(form.LoadDocumentFile(path));
  ASSERT_TRUE(form.LoadDocumentFile(paths[5]));
  const QStringList expected = {paths[5], paths[9], paths[8], paths[7], paths[6], paths[4], paths[3], paths[2]};
  EXPECT_EQ(form.RecentDocuments.Files(), expected);
  // Another window reads the same list.
  EXPECT_EQ(TRecentDocuments(Path("kwo.conf")).Files(), expected);

  emit form.Recents->aboutToShow();
  const QList<QAction*> items = form.Recents->actions();
  ASSERT_EQ(items.size(), 8);
  EXPECT_EQ(items[1]->text(), "&2 doc9.kwo");
  EXPECT_EQ(items[1]->toolTip(), paths[9]);
  items[1]->trigger();
  EXPECT_EQ(Title(), "doc9.kwo - KWO");
  EXPECT_EQ(form.RecentDocuments.Files().first(), paths[9]);
}

TEST_F(FileCommandsTest, AMissingRecentDocumentLeavesTheList) {
  const QString path = WriteFile("parti.kwo", kDocument);
  ASSERT_TRUE(form.LoadDocumentFile(path));
  form.NouveauClick();
  ASSERT_TRUE(QFile::remove(path));
  emit form.Recents->aboutToShow();
  form.Recents->actions().first()->trigger();
  EXPECT_TRUE(form.RecentDocuments.Files().isEmpty());
  EXPECT_EQ(messages,
            QStringList{QString::fromUtf8("KWO | « %1 » n'existe plus : il est retiré des documents récents.").arg(path)});
  EXPECT_EQ(Title(), "KWO");
  emit form.Recents->aboutToShow();
  ASSERT_EQ(form.Recents->actions().size(), 1);
  EXPECT_FALSE(form.Recents->actions().first()->isEnabled());
}

// A Latin-1 name, not valid UTF-8, reopens that very file and no other: not
// the one that Qt's own conversion of the name spells. Gone, it is named
// readably.
TEST_F(FileCommandsTest, ARecentDocumentKeepsTheBytesOfItsName) {
  const QByteArray bytes = QFile::encodeName(dir.path()) + "/r\xe9sum\xe9.kwo";
  const QString path = FileNameFromBytes(bytes);
  std::ofstream(bytes.constData(), std::ios::binary) << "[kwo]\r\ny1=SIN(X)\r\n";
  std::ofstream(QFile::encodeName(path).constData(), std::ios::binary) << "[kwo]\r\ny1=COS(X)\r\n";
  ASSERT_TRUE(form.LoadDocumentFile(path));
  form.NouveauClick();
  // As the next KWO reads the file: the same file in this process would be
  // answered from QSettings' cache.
  ASSERT_TRUE(QFile::copy(Path("kwo.conf"), Path("next.conf")));
  EXPECT_EQ(TRecentDocuments(Path("next.conf")).Files(), QStringList{path});

  emit form.Recents->aboutToShow();
  form.Recents->actions().first()->trigger();
  EXPECT_EQ(form.FormulaTexts[1], "SIN(X)");
  EXPECT_EQ(Title(), QString::fromUtf16(u"r\xfffdsum\xfffd.kwo - KWO"));

  ASSERT_EQ(unlink(bytes.constData()), 0);
  emit form.Recents->aboutToShow();
  form.Recents->actions().first()->trigger();
  EXPECT_EQ(messages, QStringList{QString::fromUtf8("KWO | « %1 » n'existe plus : il est retiré des documents récents.")
                                      .arg(ReadableName(path))});
  EXPECT_TRUE(form.RecentDocuments.Files().isEmpty());
}

// A relative name is kept absolute, its bytes as they are.
TEST_F(FileCommandsTest, ARelativeRecentNameIsMadeAbsolute) {
  const QString start = QDir::currentPath();
  ASSERT_TRUE(QDir::setCurrent(dir.path()));
  const QString folder = QDir::currentPath();
  form.RecentDocuments.Add(FileNameFromBytes("r\xe9sum\xe9.kwo"));
  form.RecentDocuments.Add(FileNameFromBytes("./sous/../caf\xe9.kwo"));
  ASSERT_TRUE(QDir::setCurrent(start));
  EXPECT_EQ(form.RecentDocuments.Files(), (QStringList{FileNameFromBytes(QFile::encodeName(folder) + "/caf\xe9.kwo"),
                                                       FileNameFromBytes(QFile::encodeName(folder) + "/r\xe9sum\xe9.kwo")}));
}

// The list as an older KWO kept it, its names as text.
TEST(RecentDocumentsTest, AListKeptAsTextReads) {
  QTemporaryDir folder;
  const struct {
    const char* line;
    QStringList files;
  } cases[] = {
      {"recents=/docs/un.kwo", {"/docs/un.kwo"}},
      {"recents=/docs/un.kwo, /docs/r\xc3\xa9sum\xc3\xa9.kwo", {"/docs/un.kwo", QString::fromUtf8("/docs/résumé.kwo")}},
  };
  for (const auto& c : cases) {
    QFile file(folder.filePath(QString("%1.conf").arg(&c - cases)));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray("[documents]\n") + c.line + "\n");
    file.close();
    EXPECT_EQ(TRecentDocuments(file.fileName()).Files(), c.files) << c.line;
  }
}

// From the command line: a name that does not exist yet is a new document
// of that name; a file that is no document leaves the start state, unnamed.
TEST(FileStartTest, TheCommandLineNamesTheDocument) {
  QTemporaryDir folder;
  QFile png(folder.filePath("image.png"));
  ASSERT_TRUE(png.open(QIODevice::WriteOnly));
  png.write("\x89PNG\r\n\x1A\n");
  png.close();
  const struct {
    QString document, title, message;
  } cases[] = {
      {folder.filePath("nouveau.kwo"), "nouveau.kwo - KWO", ""},
      {png.fileName(), "KWO",
       QString::fromUtf8("Impossible d'ouvrir « %1 » : n'est pas un document KWO.").arg(png.fileName())},
  };
  for (const auto& c : cases) {
    TFormKwo form;
    form.RecentDocuments = TRecentDocuments(folder.filePath("kwo.conf"));
    QStringList shown;
    form.ShowMessage = [&](const QString&, const QString& text) { shown.append(text); };
    TStartOptions options;
    options.Document = c.document;
    StartWindow(form, options);
    EXPECT_EQ(form.windowHandle()->title(), c.title);
    EXPECT_TRUE(form.State() == StartState());
    if (!c.message.isEmpty()) {
      ASSERT_TRUE(QTest::qWaitFor([&] { return !shown.isEmpty(); }));
    }
    EXPECT_EQ(shown, c.message.isEmpty() ? QStringList() : QStringList{c.message});
    EXPECT_TRUE(form.RecentDocuments.Files().isEmpty());
  }
}

}  // namespace
