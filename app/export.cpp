/*
 * Turns the command line into a TStartOptions, then either fills and shows a form or draws a
 * document into a PNG file. ParseCommandLine must run first: RenderDocument and StartWindow act on
 * the fields it fills. For a picture, the control goes from ExportPicture through RenderDocument,
 * WritePng and WritePictureFile. A step that fails returns false and leaves a French text in
 * error, which ExportPicture prints once at the end.
 */
#include "export.h"

#include <QCommandLineParser>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "about.h"
#include "clipboard.h"
#include "document.h"
#include "filereplace.h"
#include "graph.h"
#include "inifile.h"
#include "curvedocument.h"
#include "largememory.h"
#include "paintbox.h"
#include "pngfile.h"
#include "qtcanvas.h"
#include "ukwow.h"

namespace {

// A larger picture would take gigabytes; no screen or page needs it.
constexpr qint64 kMaxPixels = qint64(1) << 26;

void Print(FILE* stream, const QString& text) { std::fputs(text.toLocal8Bit().constData(), stream); }

void PrintError(const QString& text) { Print(stderr, "kwo : " + text + "\n"); }

// The parser, the help text and ParseError all work from this list, so an option added here is
// parsed and listed without other changes; its value still has to be read in ParseCommandLine. An
// entry with a third text takes a value, one without is a plain flag.
QList<QCommandLineOption> Options() {
  return {
      {{"h", "help"}, QString::fromUtf8("Affiche cette aide et quitte.")},
      {{"v", "version"}, QString::fromUtf8("Affiche la version et quitte.")},
      {"export-png",
       QString::fromUtf8("Écrit l'image du document en PNG, sans fenêtre."),
       "fichier"},
      {"size",
       QString::fromUtf8("Taille de l'image en pixels (sinon celle de la fenêtre au démarrage)."),
       "LARGEURxHAUTEUR"},
      {"mono", QString::fromUtf8("Image noir et blanc, comme la copie.")},
  };
}

QString Spelling(const QString& name) { return (name.size() == 1 ? "-" : "--") + name; }

// Pads the names to 30 characters, so descriptions start in column 32 after the two blanks:
// "--size <LARGEURxHAUTEUR>" has 24 characters and gets 6 more. Longer names are not cut; they
// push their description to the right.
QString HelpLine(const QString& names, const QString& description) {
  return "  " + names.leftJustified(30) + description + "\n";
}

QString HelpText(const QList<QCommandLineOption>& options) {
  QString text = QString::fromUtf8("Usage : kwo [options] [document]\nÉtude de courbes y=f(x).\n\nOptions :\n");
  for (const QCommandLineOption& option : options) {
    QStringList names;
    for (const QString& name : option.names()) names << Spelling(name);
    QString shown = names.join(", ");
    if (!option.valueName().isEmpty()) shown += " <" + option.valueName() + ">";
    text += HelpLine(shown, option.description());
  }
  text += "\nArguments :\n" + HelpLine("document", QString::fromUtf8("Document .kwo à ouvrir."));
  return text;
}

// Why the parser refused arguments, in French.
QString ParseError(const QCommandLineParser& parser, const QStringList& arguments,
                   const QList<QCommandLineOption>& known) {
  const QStringList unknown = parser.unknownOptionNames();
  if (!unknown.isEmpty()) return QString::fromUtf8("option inconnue « %1 »").arg(unknown.first());
  for (const QCommandLineOption& option : known) {
    for (const QString& name : option.names()) {
      const QString flag = Spelling(name);
      // A missing value can be recognised only at the end of the line, since an option placed
      // earlier takes the next argument as its value. "kwo --export-png" ends here. arguments must
      // not be empty, which the program name in front ensures.
      if (!option.valueName().isEmpty() && arguments.last() == flag) {
        return QString::fromUtf8("l'option %1 demande une valeur <%2>").arg(flag, option.valueName());
      }
      // Looks for a value given to a plain flag, such as "--mono=1"; the "=" keeps the flag given
      // alone from matching.
      const bool valued = std::any_of(arguments.begin(), arguments.end(),
                                      [&](const QString& a) { return a.startsWith(flag + "="); });
      if (option.valueName().isEmpty() && valued) {
        return QString::fromUtf8("l'option %1 ne prend pas de valeur").arg(flag);
      }
    }
  }
  // Whatever the cases above do not cover falls back on Qt's own text.
  return parser.errorText();
}

// The options that make sense only with --export-png, and a file name for it.
bool CheckExportOptions(const QCommandLineParser& parser, TStartOptions& options) {
  const bool exporting = parser.isSet("export-png");
  if (!exporting && (parser.isSet("size") || parser.isSet("mono"))) {
    PrintError(QString::fromUtf8("--size et --mono ne servent qu'avec --export-png."));
    return false;
  }
  // isSet is also true for "--export-png=" with nothing after it. Let through, the empty name
  // would mean that the window is to run.
  if (exporting && options.ExportPng.isEmpty()) {
    PrintError(QString::fromUtf8("--export-png demande un nom de fichier."));
    return false;
  }
  if (parser.isSet("size") && !ParseSize(parser.value("size"), options.Size)) {
    PrintError(QString::fromUtf8("taille invalide « %1 » : LARGEURxHAUTEUR attendu, de 1 à %2 pixels.")
                   .arg(parser.value("size"))
                   .arg(graph::PixelLimit));
    return false;
  }
  return true;
}

// What the paint box shows for doc, drawn the same way at the graph's size
// (a null image when memory is short).
QImage CurvesPicture(TCurveDocument& doc) {
  // The new picture's pixels are uninitialised, so anything that Draw left unpainted would show as
  // noise.
  QImage picture = NewLargePicture(QSize(doc.Graph->Width, doc.Graph->Height));
  if (picture.isNull()) return picture;
  TQtCanvas canvas(picture);
  doc.Draw(canvas);
  return picture;
}

// The paint box's size in a window just started.
QSize StartPictureSize() { return TFormKwo().PaintBox->size(); }

// Writes bytes over fileName as documents are saved (ReplaceFile); error
// says why not. Every picture file (PNG, SVG, PDF) is written through here.
bool WritePictureFile(const QString& fileName, const QByteArray& bytes, QString& error) {
  // The length goes with the pointer because PNG data contains zero bytes, where a plain C string
  // would end.
  const int failure = ReplaceFile(fileName, std::string_view(bytes.constData(), size_t(bytes.size())));
  if (failure == 0) return true;
  error = QString::fromUtf8("impossible d'écrire l'image « %1 » : %2.").arg(fileName, FileErrorText(failure));
  return false;
}

// An empty array from EncodePng means that encoding failed; the file is then not touched, and the
// message has no system reason to give.
bool WritePng(const QImage& picture, const QString& fileName, QString& error) {
  const QByteArray png = EncodePng(picture);
  if (!png.isEmpty()) return WritePictureFile(fileName, png, error);
  error = QString::fromUtf8("impossible d'écrire l'image « %1 ».").arg(fileName);
  return false;
}

}  // namespace

// status is set ahead of each step that can stop the program, so the early returns only have to
// give false; it is 0 when the result is true. A parse error wins over --help, but --help wins
// over the checks of the export options: "kwo --help --mono" prints the help with status 0.
bool ParseCommandLine(const QStringList& arguments, TStartOptions& options, int* status) {
  const QList<QCommandLineOption> known = Options();
  QCommandLineParser parser;
  parser.addOptions(known);
  parser.addPositionalArgument("document", QString());
  *status = 2;
  // parse only reports a failure, where QCommandLineParser's process would print Qt's text and end
  // the program; the message and the status stay in this function's hands.
  if (!parser.parse(arguments)) {
    PrintError(ParseError(parser, arguments, known) + QString::fromUtf8(" (voir kwo --help)."));
    return false;
  }
  *status = 0;
  if (parser.isSet("help") || parser.isSet("version")) {
    Print(stdout, parser.isSet("help") ? HelpText(known)
                                       : QStringLiteral("KWO version %1\n").arg(QLatin1String(kKwoVersion)));
    return false;
  }
  // value(0) gives an empty string when no document is named, where first() would need an element.
  options.Document = parser.positionalArguments().value(0);
  // CheckExportOptions reads this field, so it has to be filled before that call.
  options.ExportPng = parser.value("export-png");
  options.Mono = parser.isSet("mono");
  if (CheckExportOptions(parser, options)) return true;
  *status = 2;
  return false;
}

void StartWindow(TFormKwo& form, const TStartOptions& options) {
  if (!options.Document.isEmpty()) LoadDocument(form, options.Document);
  form.show();
}

// size is written only on success. Five digits at most keep toInt from overflowing, and the limits
// are then checked on the numbers: "640X480" gives 640 x 480, while "0x480" has the right form but
// is refused.
bool ParseSize(const QString& text, QSize& size) {
  static const QRegularExpression form(QStringLiteral("^([0-9]{1,5})[xX]([0-9]{1,5})$"));
  const QRegularExpressionMatch match = form.match(text);
  if (!match.hasMatch()) return false;
  const int width = match.captured(1).toInt(), height = match.captured(2).toInt();
  if (width < 1 || height < 1 || width > graph::PixelLimit || height > graph::PixelLimit) return false;
  size = QSize(width, height);
  return true;
}

bool RenderDocument(const TStartOptions& options, QImage& picture, QString& error) {
  TIniDocument document;
  if (!options.Document.isEmpty() && !document.LoadFile(options.Document)) {
    error = QString::fromUtf8("impossible de lire le document « %1 ».").arg(options.Document);
    return false;
  }
  // A QSize never set is invalid, which is how a missing --size shows here. StartPictureSize then
  // builds a whole form to measure its paint box, and widgets need a QApplication to exist.
  const QSize size = options.Size.isValid() ? options.Size : StartPictureSize();
  // ParseSize limits each side but not their product: 8192 x 8192 is exactly 67,108,864 pixels and
  // passes, 8193 x 8192 is refused.
  if (qint64(size.width()) * size.height() > kMaxPixels) {
    error = QString::fromUtf8("image trop grande : %1 x %2 pixels.").arg(size.width()).arg(size.height());
    return false;
  }
  // The graph takes its size first, so that the document's bounds fill it.
  TCurveDocument doc(static_cast<int16_t>(size.width()), static_cast<int16_t>(size.height()));
  // A formula that does not compile is reported; the picture lacks its curve, as on the screen.
  doc.ShowMessage = [](const QString& caption, const QString& text) { PrintError(caption + " : " + text); };
  // ShowMessage has to be set before this call for messages raised during loading to reach
  // standard error. They do not touch error, so the picture is still made.
  if (!options.Document.isEmpty()) LoadDocument(doc, document);
  picture = options.Mono ? MonoPicture(doc) : CurvesPicture(doc);
  if (picture.isNull()) error = QString::fromUtf8("mémoire insuffisante pour l'image.");
  return !picture.isNull();
}

int ExportPicture(const TStartOptions& options) {
  QImage picture;
  QString error;
  // The && stops at the first failure: nothing is written when rendering fails, and error holds
  // the text of the step that failed.
  if (RenderDocument(options, picture, error) && WritePng(picture, options.ExportPng, error)) return 0;
  PrintError(error);
  return 1;
}
