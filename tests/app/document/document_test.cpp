// The document file: what saving writes, what loading takes, what a failed
// save leaves, and documents reaching the window by a drop.
#include "document/document.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QUrl>

#include <string>

#include "document/engine.h"
#include "document/filereplace.h"
#include "document/inifile.h"
#include "formfixture.h"
#include "specialfiles.h"

namespace {

using arith::Real48;

Real48 R(double value) { return Real48::FromExact(value); }

class DocumentTest : public FormTest {
 protected:
  QString Path(const char* name) const { return QDir(dir.path()).filePath(name); }

  QString WriteFile(const char* name, const std::string& bytes) const {
    const QString path = Path(name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes.data(), static_cast<qint64>(bytes.size()));
    return path;
  }

  static std::string Content(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : "<unreadable>";
  }

  // Loads a document made of the "[kwo]" line and `keys`.
  void Load(const std::string& keys) { LoadDocument(form, WriteFile("load.kwo", "[kwo]\r\n" + keys)); }

  QStringList Files() const {
    return QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
  }

  QTemporaryDir dir;
};

// Slots 1 and 3, dot grid, colours on, bold off, graduation 1 (the example of
// a saved file, with a second formula).
const std::string kSavedDocument =
    "[kwo]\r\ny1=SIN(X)\r\ny3=2*X\r\nxmin=-8\r\nxmax=8\r\nymin=-8\r\nymax=8\r\n"
    "xgrad=1\r\nygrad=1\r\npoints=1\r\nquadrillage=0\r\ncouleurs=1\r\ntrait gras=0\r\n";

TEST_F(DocumentTest, SavesSlotsWithAHandleAndEveryKeyInOrder) {
  form.SetFormula("SIN(X)", 1);
  form.SetFormula("2*X", 3);
  form.SetFormula("SIN(X", 4);  // rejected: not saved
  messages.clear();
  form.Graph->Options = 3;
  form.Graph->Xgrad = form.Graph->Ygrad = R(1);
  ASSERT_TRUE(SaveDocument(form, Path("doc.kwo")));
  EXPECT_EQ(Content(Path("doc.kwo")), kSavedDocument);
  EXPECT_TRUE(messages.isEmpty());
}

TEST_F(DocumentTest, SavedNumbersAreFormatReal8) {
  // 2/3 and 1e-9 are not Real48 values: rounded to the nearest.
  form.Graph->SetBounds(R(-1.5), arith::NarrowOrZero(arith::Extended(2.0) / 3.0), arith::NarrowOrZero(-1e-9), R(123456789.0));
  form.Graph->Xgrad = R(0.25);
  form.Graph->Ygrad = R(0);
  form.Graph->Options = 5;
  form.SetColorOption(false);
  form.SetBoldOption(true);
  ASSERT_TRUE(SaveDocument(form, Path("doc.kwo")));
  const graph::TGraph& g = *form.Graph;
  const std::string expected = "[kwo]\r\nxmin=" + FormatReal(g.Xmin, 8) + "\r\nxmax=" + FormatReal(g.Xmax, 8) +
                               "\r\nymin=" + FormatReal(g.Ymin, 8) + "\r\nymax=" + FormatReal(g.Ymax, 8) +
                               "\r\nxgrad=" + FormatReal(g.Xgrad, 8) + "\r\nygrad=" + FormatReal(g.Ygrad, 8) +
                               "\r\npoints=0\r\nquadrillage=1\r\ncouleurs=0\r\ntrait gras=1\r\n";
  EXPECT_EQ(Content(Path("doc.kwo")), expected);
}

TEST_F(DocumentTest, LoadsASavedDocumentBack) {
  form.SetFormula("X", 2);
  form.SetFormula("X", 4);
  form.SetColorOption(false);
  form.SetBoldOption(true);
  LoadDocument(form, WriteFile("doc.kwo", kSavedDocument));
  EXPECT_EQ(form.FormulaTexts[1], "SIN(X)");
  EXPECT_EQ(form.FormulaTexts[3], "2*X");
  EXPECT_NE(form.FormulaHandles[1], 0);
  EXPECT_NE(form.FormulaHandles[3], 0);
  for (int slot : {2, 4}) {
    EXPECT_EQ(form.FormulaTexts[slot], "") << slot;
    EXPECT_EQ(form.FormulaHandles[slot], 0) << slot;
  }
  EXPECT_EQ(form.Graph->Options, 3);
  EXPECT_EQ(form.Graph->Xgrad, R(1));
  EXPECT_TRUE(form.ColorOption());
  EXPECT_FALSE(form.BoldOption());
  EXPECT_TRUE(messages.isEmpty());
}

TEST_F(DocumentTest, SaveKeepsForeignLinesAndKeysItDoesNotWrite) {
  // A comment, another program's section, a key of no slot, LF ends.
  form.Graph->Xgrad = R(0.5);
  form.Graph->Ygrad = R(2);
  const std::string before =
      "; notes de cours\n[autre]\nclef = valeur \n\n[KWO]\nXMIN=0\nextra=1\n\n[fin]\nz=1\n";
  const QString path = WriteFile("doc.kwo", before);
  form.SetFormula("X*X", 1);
  ASSERT_TRUE(SaveDocument(form, path));
  EXPECT_EQ(Content(path),
            "; notes de cours\n[autre]\nclef = valeur \n\n[KWO]\nxmin=-8\nextra=1\n"
            "y1=X*X\nxmax=8\nymin=-8\nymax=8\nxgrad=0.5\nygrad=2\npoints=0\nquadrillage=0\n"
            "couleurs=1\ntrait gras=0\n\n[fin]\nz=1\n");
}

// An older document's formulas of the slots now empty (or rejected) leave
// the file, every copy of them, and so load empty; the lines around stay.
TEST_F(DocumentTest, SaveRemovesTheFormulasOfEmptySlots) {
  const std::string e = "\r\n";
  const QString path = WriteFile("doc.kwo", "; Y2 et Y3" + e + "[kwo]" + e + "y1=SIN(X)" + e + "y2=X" + e + "Y3=COS(X)" +
                                                e + "; fin" + e + "y3 = TAN(X)" + e + "[autre]" + e + "y3=1" + e);
  LoadDocument(form, path);
  ASSERT_NE(form.FormulaHandles[3], 0);
  form.SetFormula("", 3);
  form.SetFormula("X+", 2);  // rejected
  ASSERT_TRUE(SaveDocument(form, path));
  const std::string saved = Content(path);
  EXPECT_EQ(saved.substr(0, saved.find("xmin")), "; Y2 et Y3" + e + "[kwo]" + e + "y1=SIN(X)" + e + "; fin" + e);
  EXPECT_NE(saved.find("[autre]" + e + "y3=1" + e), std::string::npos) << saved;
  LoadDocument(form, path);
  EXPECT_NE(form.FormulaHandles[1], 0);
  for (int slot : {2, 3, 4}) {
    EXPECT_EQ(form.FormulaTexts[slot], "") << slot;
    EXPECT_EQ(form.FormulaHandles[slot], 0) << slot;
  }
}

TEST_F(DocumentTest, GridStyleFromPointsAndQuadrillage) {
  struct Case { std::string keys; int16_t before, expected; };
  const Case cases[] = {
      {"", 5, 1},
      {"points=1\r\n", 1, 3},
      {"quadrillage=1\r\n", 3, 5},
      {"points=1\r\nquadrillage=1\r\n", 1, 5},
      {"points=0x1\r\n", 1, 3},
      {"points=2\r\nquadrillage=oui\r\n", 3, 1},
  };
  for (const Case& c : cases) {
    form.Graph->Options = c.before;
    Load(c.keys);
    EXPECT_EQ(form.Graph->Options, c.expected) << c.keys;
  }
}

TEST_F(DocumentTest, InvalidOrAbsentNumbersKeepTheirSetting) {
  form.Graph->SetBounds(R(-1), R(1), R(-2), R(2));
  form.Graph->Xgrad = R(0.5);
  form.Graph->Ygrad = R(3);
  Load("xmin=rien\r\nxmax=4\r\nymin= 1e1\r\nxgrad=0\r\nygrad=-2\r\n");
  EXPECT_EQ(form.Graph->Xmin, R(-1));
  EXPECT_EQ(form.Graph->Xmax, R(4));
  EXPECT_EQ(form.Graph->Ymin, R(2));  // 10 and 2: SetBounds orders the pair
  EXPECT_EQ(form.Graph->Ymax, R(10));
  EXPECT_EQ(form.Graph->Xgrad, R(0.5));
  EXPECT_EQ(form.Graph->Ygrad, R(2));
  Load("xgrad=1,5\r\n");
  EXPECT_EQ(form.Graph->Xgrad, R(0.5));
  EXPECT_EQ(form.Graph->Ygrad, R(2));
}

// Numbers each valid whose range the graph cannot scale keep the view as it
// was, all four bounds together.
TEST_F(DocumentTest, BoundsThatCannotBeScaledKeepTheView) {
  const char* const cases[] = {
      "xmin=0\r\nxmax=1E-37\r\nymin=-3\r\nymax=3\r\n",  // 500 pixels for 1E-37: scale too large
      "ymin=1E38\r\nymax=1E38\r\n",                     // empty range that + 1 cannot widen
  };
  for (const char* keys : cases) {
    form.Graph->SetBounds(R(-1), R(1), R(-2), R(2));
    Load(keys);
    EXPECT_EQ(form.Graph->Xmin, R(-1)) << keys;
    EXPECT_EQ(form.Graph->Xmax, R(1)) << keys;
    EXPECT_EQ(form.Graph->Ymin, R(-2)) << keys;
    EXPECT_EQ(form.Graph->Ymax, R(2)) << keys;
  }
}

TEST_F(DocumentTest, ColourAndBoldOptions) {
  struct Case { std::string keys; bool colour, bold; };
  const Case cases[] = {
      {"", true, false},
      {"couleurs=2\r\ntrait gras=1\r\n", false, true},
      {"couleurs=0\r\nTRAIT GRAS=0x1\r\n", false, true},
      {"couleurs=1\r\ntrait gras=-1\r\n", true, false},
      {"couleurs=non\r\ntraitgras=1\r\n", true, false},
  };
  for (const Case& c : cases) {
    form.SetColorOption(!c.colour);
    form.SetBoldOption(!c.bold);
    Load(c.keys);
    EXPECT_EQ(form.ColorOption(), c.colour) << c.keys;
    EXPECT_EQ(form.BoldOption(), c.bold) << c.keys;
  }
}

// The key legende: absent means off, and a document saved without a legend
// that never had the key is written as before.
TEST_F(DocumentTest, LegendKeyOnlyWhereALegendIsOrWas) {
  const struct {
    std::string keys;
    bool loaded;
    bool saved_with;    // the option when saving
    const char* line;   // the key's line after saving, "" for none
  } cases[] = {
      {"", false, false, ""},
      {"legende=1\r\n", true, true, "legende=1"},
      {"legende=1\r\n", true, false, "legende=0"},
      {"legende=0\r\n", false, false, "legende=0"},
      {"", false, true, "legende=1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.keys + (c.saved_with ? " saved with a legend" : " saved without"));
    const QString path = WriteFile("legend.kwo", "[kwo]\r\n" + c.keys);
    form.SetLegendOption(!c.loaded);
    LoadDocument(form, path);
    EXPECT_EQ(form.LegendOption(), c.loaded);
    form.SetLegendOption(c.saved_with);
    ASSERT_TRUE(SaveDocument(form, path));
    const std::string saved = Content(path);
    if (c.line[0] == '\0') {
      EXPECT_EQ(saved.find("legende"), std::string::npos) << saved;
    } else {
      EXPECT_NE(saved.find(std::string(c.line) + "\r\n"), std::string::npos) << saved;
    }
  }
}

// A document's steps are the user's choice; its bounds are what Ctrl+0
// goes back to, as are those saved last.
TEST_F(DocumentTest, StepsAreChosenAndBoundsKeptForTheDocumentsView) {
  Load("xmin=-1\r\nxmax=3\r\nymin=-2\r\nymax=2\r\nxgrad=0.5\r\nygrad=-0.25\r\n");
  EXPECT_EQ(form.Graph->ChosenXgrad, R(0.5));
  EXPECT_EQ(form.Graph->ChosenYgrad, R(0.25));
  EXPECT_EQ(form.DocumentBounds.Xmin, R(-1));
  EXPECT_EQ(form.DocumentBounds.Ymax, R(2));
  form.Graph->SetBounds(R(-4), R(4), R(-5), R(5));
  ASSERT_TRUE(SaveDocument(form, Path("saved.kwo")));
  EXPECT_EQ(form.DocumentBounds.Xmin, R(-4));
  EXPECT_EQ(form.DocumentBounds.Ymax, R(5));
}

TEST_F(DocumentTest, FormulasAreStoredInCodePage850) {
  const std::string squared = "X\xB2-2X", accented = "s\xEEn(x)\xB2+\xE8xp(-x)";  // ², î, è
  form.SetFormula(squared, 1);
  form.SetFormula(accented, 2);
  ASSERT_NE(form.FormulaHandles[2], 0);
  ASSERT_TRUE(SaveDocument(form, Path("doc.kwo")));
  const std::string saved = Content(Path("doc.kwo"));
  EXPECT_NE(saved.find("y1=X\xFD-2X\r\n"), std::string::npos);
  EXPECT_NE(saved.find("y2=s\x8Cn(x)\xFD+\x8Axp(-x)\r\n"), std::string::npos);
  form.SetFormula("", 1);
  form.SetFormula("", 2);
  LoadDocument(form, Path("doc.kwo"));
  EXPECT_EQ(form.FormulaTexts[1], squared);
  EXPECT_EQ(form.FormulaTexts[2], accented);
}

TEST_F(DocumentTest, FormulaOf255CharactersIsKeptWhole) {
  std::string text = "X";
  while (text.size() < 255) text += "+1";
  ASSERT_EQ(text.size(), 255u);
  form.SetFormula(text, 4);
  ASSERT_NE(form.FormulaHandles[4], 0);
  ASSERT_TRUE(SaveDocument(form, Path("doc.kwo")));
  form.SetFormula("", 4);
  LoadDocument(form, Path("doc.kwo"));
  EXPECT_EQ(form.FormulaTexts[4], text);
  EXPECT_NE(form.FormulaHandles[4], 0);
}

TEST_F(DocumentTest, LfAndCrlfFilesLoadAlike) {
  for (const char* end : {"\n", "\r\n"}) {
    const std::string e = end;
    form.SetFormula("", 1);
    LoadDocument(form, WriteFile("doc.kwo", "[kwo]" + e + "y1=1/X" + e + "points=1" + e + "xmax=3" + e));
    EXPECT_EQ(form.FormulaTexts[1], "1/X");
    EXPECT_EQ(form.Graph->Options, 3);
    EXPECT_EQ(form.Graph->Xmax, R(3));
  }
}

// What cannot be opened as a document leaves the document as it was; the
// warning names the file and the reason.
TEST_F(DocumentTest, WhatIsNoDocumentLeavesTheDocumentAsItWas) {
  ASSERT_TRUE(QDir(dir.path()).mkdir("folder.kwo"));
  const QString files[] = {Path("absent.kwo"), WriteFile("image.png", "\x89PNG\r\n\x1A\n\0\0\0\rIHDR"),
                           WriteFile("empty.kwo", ""), Path("folder.kwo")};
  form.SetFormula("X", 1);
  form.Graph->Options = 5;
  form.Graph->SetBounds(R(-1), R(1), R(-2), R(2));
  form.SetColorOption(false);
  const TDocumentState before = form.State();
  for (const QString& file : files) {
    EXPECT_NE(LoadDocument(form, file), 0) << file.toStdString();
    EXPECT_TRUE(form.State() == before) << file.toStdString();
    EXPECT_NE(form.FormulaHandles[1], 0) << file.toStdString();
  }
  EXPECT_EQ(LoadDocument(form, Path("absent.kwo")), ENOENT);
  EXPECT_TRUE(messages.isEmpty());
  EXPECT_EQ(CannotOpenText("image.png", kNotKwoDocument),
            QString::fromUtf8("Impossible d'ouvrir « image.png » : n'est pas un document KWO."));
}

// Why a file cannot be opened as a document: each reason as a user meets it.
TEST_F(DocumentTest, ReadDocumentFileSaysWhy) {
  ASSERT_TRUE(QDir(dir.path()).mkdir("folder.kwo"));
  // One blank line: held line by line, a file of blank lines takes far more.
  const std::string large(size_t(TIniDocument::kMaxFileSize) + 1, ' ');
  const QString denied = WriteFile("denied.kwo", kSavedDocument);
  const struct { QString file; const char* reason; } cases[] = {
      {Path("absent.kwo"), "fichier ou dossier introuvable"},
      {Path("folder.kwo"), "n'est pas un fichier ordinaire"},
      {WriteFile("large.kwo", "[kwo]\n" + large), "fichier trop grand : plus de 64 Mo"},
      {WriteFile("picture.png", "\x89PNG\r\n\x1a\n[kwo"), "n'est pas un document KWO"},
      {WriteFile("empty.kwo", ""), "n'est pas un document KWO"},
      {WriteFile("other.ini", "[autre]\ny1=X\n"), "n'est pas un document KWO"},
      {denied, "permission refusée"},
      {WriteFile("upper.kwo", "[KWO]\n"), ""},
      {WriteFile("saved.kwo", kSavedDocument), ""},
  };
  // Root reads any file: the refusal comes from the system call.
  const TFileCalls saved = FileCalls();
  FileCalls().OpenAt = [](int dir, const char* name, int flags, mode_t mode) {
    if (std::string(name).find("denied.kwo") != std::string::npos) {
      errno = EACCES;
      return -1;
    }
    return SystemFileCalls().OpenAt(dir, name, flags, mode);
  };
  for (const auto& c : cases) {
    TIniDocument ini;
    const int error = ReadDocumentFile(c.file, ini);
    EXPECT_EQ(error == 0 ? QString() : DocumentErrorText(error), QString::fromUtf8(c.reason)) << c.file.toStdString();
    EXPECT_EQ(ini.Bytes().empty(), error != 0) << c.file.toStdString();
  }
  FileCalls() = saved;
}

TEST_F(DocumentTest, BadFormulaShowsItsBoxAndClearsItsColumn) {
  form.ChangeModeClick();  // table mode
  form.SetFormula("X", 2);
  form.FillTable();
  ASSERT_FALSE(form.StringGrid->item(0, 2)->text().isEmpty());
  Load("y1=X\r\ny2=SIN(X\r\n");
  ASSERT_EQ(messages.size(), 1);
  EXPECT_TRUE(messages[0].startsWith("Erreur | Y2 : ")) << messages[0].toStdString();
  EXPECT_EQ(form.FormulaHandles[2], 0);
  EXPECT_EQ(form.FormulaTexts[2], "SIN(X");
  EXPECT_TRUE(form.StringGrid->item(0, 2)->text().isEmpty());
}

// Saving the slot-1 document over `target` fails; the message names the
// file, and the reason on its second line.
void ExpectFailedSave(TFormKwo& form, QStringList& messages, const QString& target, const char* reason) {
  messages.clear();
  EXPECT_FALSE(SaveDocument(form, target));
  EXPECT_EQ(messages, QStringList{QString::fromUtf8("KWO | Ne peut écrire dans %1\n%2.").arg(target, QString::fromUtf8(reason))});
}

TEST_F(DocumentTest, FailedSaveShowsTheMessage) {
  form.SetFormula("SIN(X)", 1);
  ASSERT_TRUE(QDir(dir.path()).mkdir("folder.kwo"));
  ExpectFailedSave(form, messages, Path("folder.kwo"), "N'est pas un fichier ordinaire");
  ExpectFailedSave(form, messages, Path("missing/doc.kwo"), "Fichier ou dossier introuvable");
  EXPECT_EQ(Files(), QStringList{"folder.kwo"});
}

// A write that fails half-way (as on a full disk) leaves the old file whole.
TEST_F(DocumentTest, FailedWriteLeavesTheOldFileWhole) {
  const std::string old = "[kwo]\r\ny1=COS(X)\r\n";
  const QString path = WriteFile("doc.kwo", old);
  form.SetFormula("SIN(X)", 1);
  rlimit saved{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
  rlimit small = saved;
  small.rlim_cur = 64;  // the document is longer
  void (*previous)(int) = signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  ExpectFailedSave(form, messages, path, "Fichier trop grand");
  setrlimit(RLIMIT_FSIZE, &saved);
  signal(SIGXFSZ, previous);
  EXPECT_EQ(Content(path), old);
  EXPECT_EQ(Files(), QStringList{"doc.kwo"});
}

// A FIFO, socket, folder or device is a file that cannot be read, at once
// (the FIFO is never waited on): the document stays. It is not saved over.
TEST_F(DocumentTest, NoRegularFileIsNotOpenedNorSavedOver) {
  for (const QString& node : special_files::Make(QDir(dir.path()), ".kwo")) {
    const std::string name = node.toStdString();
    form.SetFormula("X", 1);
    EXPECT_FALSE(special_files::WaitedOn(node, [&] { EXPECT_NE(LoadDocument(form, node), 0); })) << name;
    EXPECT_NE(form.FormulaHandles[1], 0) << name;
    EXPECT_TRUE(messages.isEmpty()) << name;
    form.SetFormula("X", 1);
    const auto before = special_files::Identity(node);
    EXPECT_FALSE(special_files::WaitedOn(node, [&] { ExpectFailedSave(form, messages, node, "N'est pas un fichier ordinaire"); })) << name;
    EXPECT_EQ(special_files::Identity(node), before) << name;
    messages.clear();
  }
}

TEST_F(DocumentTest, ReadOnlyFileIsNotSavedOver) {
  const std::string old = "[kwo]\r\ny1=COS(X)\r\n";
  const QString path = WriteFile("doc.kwo", old);
  ASSERT_EQ(chmod(QFile::encodeName(path).constData(), 0444), 0);
  form.SetFormula("SIN(X)", 1);
  ExpectFailedSave(form, messages, path, "Permission refusée");  // also for root, who could write it
  EXPECT_EQ(Content(path), old);
  EXPECT_EQ(Files(), QStringList{"doc.kwo"});
}

TEST_F(DocumentTest, ByteOrderMarkIsSkipped) {
  LoadDocument(form, WriteFile("bom.kwo", "\xEF\xBB\xBF[kwo]\r\ny1=SIN(X)\r\npoints=1\r\n"));
  EXPECT_EQ(form.FormulaTexts[1], "SIN(X)");
  EXPECT_EQ(form.Graph->Options, 3);
}

// The longest name a folder takes: the temporary file's name must not lengthen it.
TEST_F(DocumentTest, NameOf255BytesIsSavedAndLoaded) {
  const QString path = dir.path() + "/" + QString(251, 'a') + ".kwo";
  form.SetFormula("SIN(X)", 1);
  ASSERT_TRUE(SaveDocument(form, path));
  ASSERT_TRUE(SaveDocument(form, path));
  form.SetFormula("", 1);
  LoadDocument(form, path);
  EXPECT_EQ(form.FormulaTexts[1], "SIN(X)");
  EXPECT_EQ(Files(), QStringList{QFileInfo(path).fileName()});
}

TEST_F(DocumentTest, ExamplesLoadWithoutErrors) {
  const struct { const char* name; int formulas; int16_t options; } examples[] = {
      {"sinus-parabole.kwo", 2, 3}, {"quatre-courbes.kwo", 4, 5}, {"asymptotes.kwo", 3, 1}, {"accents.kwo", 3, 3}};
  for (const auto& example : examples) {
    LoadDocument(form, QDir(KWO_EXAMPLES).filePath(example.name));
    int defined = 0;
    for (int slot = 1; slot <= 4; ++slot) defined += form.FormulaHandles[slot] != 0;
    EXPECT_EQ(defined, example.formulas) << example.name;
    EXPECT_EQ(form.Graph->Options, example.options) << example.name;
  }
  EXPECT_TRUE(messages.isEmpty()) << messages.join('\n').toStdString();
  EXPECT_EQ(form.FormulaTexts[1], "X\xB2-2X");  // stored as X, 0xFD in code page 850
}


// Counts the paint box's paintings.
class PaintCounter : public QObject {
 public:
  explicit PaintCounter(QWidget* widget) { widget->installEventFilter(this); }
  bool eventFilter(QObject*, QEvent* event) override {
    paints += event->type() == QEvent::Paint;
    return false;
  }
  int paints = 0;
};

TEST_F(DocumentTest, DroppedFileIsOpenedAndShown) {
  const QString first = WriteFile("a.kwo", "[kwo]\r\ny1=X\r\n");
  const QString second = WriteFile("b.kwo", "[kwo]\r\ny1=2*X\r\n");
  PaintCounter counter(form.PaintBox);
  Drop(form, {first});
  EXPECT_EQ(form.FormulaTexts[1], "X");
  EXPECT_GE(counter.paints, 1);

  counter.paints = 0;
  Drop(form, {second, first});
  EXPECT_EQ(form.FormulaTexts[1], "X");
  EXPECT_EQ(counter.paints, 0);
}

}  // namespace
