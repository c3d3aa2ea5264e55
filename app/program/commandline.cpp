// The program's command line: its options, their checks and the help text.
#include "program/commandline.h"

#include <QCommandLineParser>
#include <QRegularExpression>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>

#include "document/filename.h"
#include "document/filereplace.h"
#include "graph.h"
#include "program/version.h"

namespace {

// Device pixels per pixel of the graph in a PNG picture, up to kMaxPngScale.
constexpr int kMinScale = 1;

// Qt's own options, which every Qt program accepts (with one dash or two):
// those that take a value (next, or after '='), then the others.
const char* const kQtValueOptions[] = {
    "platform", "platformpluginpath", "platformtheme", "plugin", "qwindowgeometry", "qwindowicon", "qwindowtitle",
    "session", "display", "geometry", "style", "stylesheet", "qmljsdebugger", "name", "title", "visual", "ncols",
    "cmap", "im", "inputstyle", "fontengine", "dialogs",
};
// These stand alone, so WithoutQtOptions drops the argument itself and nothing after it.
const char* const kQtFlagOptions[] = {"reverse", "widgetcount", "sync", "nograb", "dograb", "testability"};

// The option that argument spells ("--style=x": "style"), or empty.
QString OptionName(const QString& argument) {
  // A lone "-" is an ordinary argument (standard output for an export) and "--" ends the options,
  // so neither names an option.
  if (!argument.startsWith('-') || argument == "-" || argument == "--") return QString();
  // One dash or two give the same name, cut at the first '=': "-style" and "--style=x" both give
  // "style".
  return argument.mid(argument.startsWith("--") ? 2 : 1).section('=', 0, 0);
}

template <size_t N>
bool Among(const QString& name, const char* const (&names)[N]) {
  return std::any_of(std::begin(names), std::end(names), [&](const char* n) { return name == QLatin1String(n); });
}

// arguments without Qt's own options and their values, which Qt reads.
QStringList WithoutQtOptions(const QStringList& arguments) {
  // What is not a Qt option is kept in its order, program name included, because
  // QCommandLineParser::parse expects that name first.
  QStringList kept;
  for (qsizetype i = 0; i < arguments.size(); ++i) {
    // The "--" is kept with what follows it, so that the parser stops there too: in "kwo --
    // -style", "-style" is a document and not an option.
    if (arguments[i] == "--") {
      kept += arguments.mid(i);
      break;
    }
    const QString name = OptionName(arguments[i]);
    if (Among(name, kQtFlagOptions)) continue;
    if (!Among(name, kQtValueOptions)) {
      kept << arguments[i];
    } else if (!arguments[i].contains('=')) {
      // "-style fusion a.kwo" keeps only "a.kwo"; with "-style=fusion" the value is in the same
      // argument and nothing more is skipped. When the option comes last, the index just passes
      // the end and the loop stops.
      ++i;  // its value
    }
  }
  return kept;
}

// The single list behind parsing, the help text and the parse errors. An option with a value name
// takes a value; one without is a flag, and HelpText and ParseError tell them apart by that.
QList<QCommandLineOption> Options() {
  return {
      {{"h", "help"}, QString::fromUtf8("Affiche cette aide et quitte.")},
      {{"v", "version"}, QString::fromUtf8("Affiche la version et quitte.")},
      {"export-png", QString::fromUtf8("Écrit l'image du document en PNG, sans fenêtre (« - » : la sortie standard)."),
       "fichier"},
      {"export-svg", QString::fromUtf8("Écrit l'image du document en SVG, dessin vectoriel, sans fenêtre."), "fichier"},
      {"export-pdf", QString::fromUtf8("Écrit l'image du document en PDF, dessin vectoriel, sans fenêtre."), "fichier"},
      {"size",
       QString::fromUtf8("Taille de l'image en pixels (sinon celle de la fenêtre au démarrage)."),
       "LARGEURxHAUTEUR"},
      {"scale", QString::fromUtf8("Image PNG N fois plus fine, N de 1 à 4 (N fois plus de pixels en largeur et en hauteur)."),
       "N"},
      {"mono", QString::fromUtf8("Image noir et blanc, comme la copie.")},
      {"analyse",
       QString::fromUtf8("Écrit les zéros, contacts, discontinuités, extrémums, paliers et intersections des "
                         "courbes du document, un résultat par ligne, sans fenêtre.")},
      {"from", QString::fromUtf8("Début de l'intervalle étudié par --analyse (sinon le Xmin du document)."), "A"},
      {"to", QString::fromUtf8("Fin de l'intervalle étudié par --analyse (sinon le Xmax du document)."), "B"},
  };
}

// The options that write a picture, one per kind.
const struct {
  // Without its dashes, as the parser wants it; messages add them.
  const char* Option;
  TPictureKind Kind;
} kExports[] = {{"export-png", TPictureKind::Png}, {"export-svg", TPictureKind::Svg}, {"export-pdf", TPictureKind::Pdf}};

// "h" becomes "-h" and "size" becomes "--size".
QString Spelling(const QString& name) { return (name.size() == 1 ? "-" : "--") + name; }

// The names are padded to 30 columns, never cut: "-h, --help" gets 20 spaces, while names longer
// than 30 would push their description to the right.
QString HelpLine(const QString& names, const QString& description) {
  return "  " + names.leftJustified(30) + description + "\n";
}

// The program's own version, and the package's beside it.
QString VersionText() {
  return QStringLiteral("KWO version %1 (paquet %2)\n")
      .arg(QLatin1String(kKwoVersion), QLatin1String(kKwoPackageVersion));
}

// The option lines come from the list, so a new option shows up by itself. The exit statuses
// further down are plain text, to be kept in step with the code by hand.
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
  text += QString::fromUtf8(
      "\nLes options communes aux programmes Qt (-platform, -style, -stylesheet, -reverse, -display...) "
      "sont acceptées.\n"
      "Un fichier nommé par un lien symbolique est la cible du lien : l'image remplace la cible, et la crée\n"
      "si le lien ne mène à rien. Le fichier remplacé garde son propriétaire, son groupe, ses permissions\n"
      "et ses autres noms (liens physiques).\n"
      "\nÉtat de sortie :\n"
      "  0  réussite\n"
      "  1  échec, dit sur la sortie d'erreur (document illisible ou qui n'est pas un document KWO,\n"
      "     image non écrite, sortie standard pleine ou fermée...)\n"
      "  2  ligne de commande invalide\n"
      "  3  image écrite, mais une formule du document ne se compile pas (l'image est sans sa courbe)\n");
  return text;
}

// Why the parser refused arguments, in French.
QString ParseError(const QCommandLineParser& parser, const QStringList& arguments,
                   const QList<QCommandLineOption>& known) {
  // Tried in order: an unknown option, a value missing, a value given to a flag. Whatever fits
  // none of these gets Qt's own text.
  const QStringList unknown = parser.unknownOptionNames();
  if (!unknown.isEmpty()) {
    // The parser gives only the bare name, so the argument is looked up again to quote it as
    // typed: "--zoom=3", not "zoom".
    const auto given = std::find_if(arguments.begin(), arguments.end(),
                                    [&](const QString& a) { return OptionName(a) == unknown.first(); });
    return QString::fromUtf8("option inconnue « %1 »").arg(given != arguments.end() ? *given : unknown.first());
  }
  for (const QCommandLineOption& option : known) {
    for (const QString& name : option.names()) {
      const QString flag = Spelling(name);
      // A value can be missing only at the end of the line; anywhere else the parser takes the
      // next argument as the value.
      if (!option.valueName().isEmpty() && arguments.last() == flag) {
        return QString::fromUtf8("l'option %1 demande une valeur <%2>").arg(flag, option.valueName());
      }
      // Finds a flag given a value, such as "--mono=1".
      const bool valued = std::any_of(arguments.begin(), arguments.end(),
                                      [&](const QString& a) { return a.startsWith(flag + "="); });
      if (option.valueName().isEmpty() && valued) {
        return QString::fromUtf8("l'option %1 ne prend pas de valeur").arg(flag);
      }
    }
  }
  return parser.errorText();
}

// Which picture to write and to what, from the export options; false after
// printing why when more than one is given or a file name is missing.
bool ReadExport(const QCommandLineParser& parser, TStartOptions& options) {
  // Options of different kinds are counted, not repeats of one. With several, options holds the
  // last in table order, which does not matter since the result is then false.
  int given = 0;
  for (const auto& e : kExports) {
    if (!parser.isSet(e.Option)) continue;
    ++given;
    options.ExportKind = e.Kind;
    options.ExportFile = parser.value(e.Option);
    // An empty ExportFile means "no export" to the later checks, so an empty name, as in
    // "--export-png=", has to be refused here.
    if (options.ExportFile.isEmpty()) {
      PrintError(QString::fromUtf8("--%1 demande un nom de fichier.").arg(e.Option));
      return false;
    }
  }
  if (given <= 1) return true;
  PrintError(QString::fromUtf8("une seule des options --export-png, --export-svg et --export-pdf à la fois."));
  return false;
}

// Exactly one digit within the limits: "2" is taken, "02", "+2" and "0" are not. Comparing
// characters works only while kMaxPngScale is at most 9. On false, scale keeps its value.
bool ReadScale(const QString& text, int& scale) {
  if (text.size() != 1 || text[0] < QChar('0' + kMinScale) || text[0] > QChar('0' + kMaxPngScale)) return false;
  scale = text[0].digitValue();
  return true;
}

// The options that make sense only with an export, and their values.
bool CheckExportOptions(const QCommandLineParser& parser, TStartOptions& options) {
  // Comes first because the checks below read the ExportFile and ExportKind it fills in.
  if (!ReadExport(parser, options)) return false;
  if (options.ExportFile.isEmpty() && (parser.isSet("size") || parser.isSet("mono") || parser.isSet("scale"))) {
    PrintError(QString::fromUtf8("--size, --scale et --mono ne servent qu'avec --export-png, --export-svg ou --export-pdf."));
    return false;
  }
  if (parser.isSet("size") && !ParseSize(parser.value("size"), options.Size)) {
    PrintError(QString::fromUtf8("taille invalide « %1 » : LARGEURxHAUTEUR attendu, de 1 à %2 pixels.")
                   .arg(parser.value("size"))
                   .arg(graph::PixelLimit));
    return false;
  }
  // Only the PNG is made of pixels to refine; PictureBytes passes no scale to the other kinds. An
  // export is certain at this point, so ExportKind has been set from the command line.
  if (parser.isSet("scale") && options.ExportKind != TPictureKind::Png) {
    PrintError(QString::fromUtf8("--scale ne sert qu'avec --export-png."));
    return false;
  }
  if (parser.isSet("scale") && !ReadScale(parser.value("scale"), options.Scale)) {
    PrintError(QString::fromUtf8("échelle invalide « %1 » : un entier de %2 à %3 attendu.")
                   .arg(parser.value("scale"))
                   .arg(kMinScale)
                   .arg(kMaxPngScale));
    return false;
  }
  return true;
}

// --analyse and its interval: with a document, without a picture.
bool CheckAnalyse(const QCommandLineParser& parser, TStartOptions& options) {
  // Relies on Document and ExportFile, so it has to run after ReadDocument and CheckExportOptions.
  options.Analyse = parser.isSet("analyse");
  // The text is kept unparsed; AnalyseDocument converts it once the document is loaded, and takes
  // a null one as the document's own bound.
  if (parser.isSet("from")) options.From = parser.value("from");
  if (parser.isSet("to")) options.To = parser.value("to");
  if (!options.Analyse && (parser.isSet("from") || parser.isSet("to"))) {
    PrintError(QString::fromUtf8("--from et --to ne servent qu'avec --analyse."));
    return false;
  }
  if (options.Analyse && !options.ExportFile.isEmpty()) {
    PrintError(QString::fromUtf8("--analyse ne se combine pas avec --export-png, --export-svg ou --export-pdf."));
    return false;
  }
  if (options.Analyse && options.Document.isEmpty()) {
    PrintError(QString::fromUtf8("--analyse demande un document."));
    return false;
  }
  return true;
}

// The one document, if any; false after printing why when there are more.
bool ReadDocument(const QCommandLineParser& parser, TStartOptions& options) {
  const QStringList documents = parser.positionalArguments();
  // value(0) gives an empty string when there is no document, where at(0) would be out of range.
  options.Document = documents.value(0);
  if (documents.size() <= 1) return true;
  PrintError(QString::fromUtf8("un seul document à la fois : « %1 » est de trop.").arg(documents.at(1)));
  return false;
}

}  // namespace

// The prefix and the line end are added here, so callers pass only the sentence.
void PrintError(const QString& text) {
  const QByteArray bytes = ReadableName("kwo : " + text + "\n").toUtf8();
  WriteAll(STDERR_FILENO, std::string_view(bytes.constData(), size_t(bytes.size())));  // nowhere to say it failed
}

bool PrintOutput(const QString& text, bool closed, const char* what) {
  const QByteArray bytes = text.toUtf8();
  // A standard output closed at the start has been reopened on /dev/null, where a write would
  // succeed and the text be lost. The flag makes that an error like any other.
  const int error = closed ? kClosedStream : WriteAll(STDOUT_FILENO, std::string_view(bytes.constData(), size_t(bytes.size())));
  if (error == 0) return true;
  PrintError(QString::fromUtf8("impossible d'écrire %1 sur la sortie standard : %2.")
                 .arg(QString::fromUtf8(what), FileErrorText(error)));
  return false;
}

// Left closed, a standard number would go to the next file opened, and messages or output would be
// written into that file. This has to run before the program opens anything else.
bool OpenClosedStandardStreams() {
  bool output_closed = false;
  for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
    // Only EBADF means the descriptor is closed; an open one is left alone.
    if (fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
    // The lowest free number: this one, since those below are open.
    const int null = open("/dev/null", fd == STDIN_FILENO ? O_RDONLY : O_WRONLY);
    if (null >= 0 && null != fd) close(null);
    // Only standard output is reported, as it is the one whose loss PrintOutput has to announce.
    output_closed = output_closed || fd == STDOUT_FILENO;
  }
  return output_closed;
}

// argv[0] stays in the list: the parser skips the first entry as the program's name.
QStringList ProgramArguments(int argc, char** argv) {
  QStringList arguments;
  for (int i = 0; i < argc; ++i) arguments << FileNameFromBytes(QByteArray(argv[i]));
  return arguments;
}

// True when the program should go on with options; false when it should exit with *status, either
// after an error or because help or version was all that was asked. options.OutputClosed is read
// here, so the caller sets it beforehand.
bool ParseCommandLine(const QStringList& given, TStartOptions& options, int* status) {
  const QStringList arguments = WithoutQtOptions(given);
  const QList<QCommandLineOption> known = Options();
  QCommandLineParser parser;
  parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);  // "-zoom" is one option
  parser.addOptions(known);
  parser.addPositionalArgument("document", QString());
  *status = kStatusUsage;
  if (!parser.parse(arguments)) {
    PrintError(ParseError(parser, arguments, known) + QString::fromUtf8(" (voir kwo --help)."));
    return false;
  }
  // Answered before the other checks, so "kwo --help a b" prints the help instead of refusing the
  // second document. Help wins when both are given.
  if (parser.isSet("help") || parser.isSet("version")) {
    const bool help = parser.isSet("help");
    const QString text = help ? HelpText(known) : VersionText();
    *status = PrintOutput(text, options.OutputClosed, help ? "l'aide" : "la version") ? 0 : 1;
    return false;
  }
  options.Mono = parser.isSet("mono");
  // The order matters, since each check may use what the earlier ones stored. The first failure
  // stops the rest, so one message is printed, and *status still holds the usage error set above.
  if (!ReadDocument(parser, options) || !CheckExportOptions(parser, options) || !CheckAnalyse(parser, options)) {
    return false;
  }
  *status = 0;
  return true;
}

bool ParseSize(const QString& text, QSize& size) {
  // Five digits at most, so toInt() cannot overflow. Signs, spaces and a missing side are refused
  // here; "800X600" is accepted.
  static const QRegularExpression form(QStringLiteral("^([0-9]{1,5})[xX]([0-9]{1,5})$"));
  const QRegularExpressionMatch match = form.match(text);
  if (!match.hasMatch()) return false;
  const int width = match.captured(1).toInt(), height = match.captured(2).toInt();
  // The pattern lets "0x600" and sides above the limit through; they stop here, before size is
  // changed.
  if (width < 1 || height < 1 || width > graph::PixelLimit || height > graph::PixelLimit) return false;
  size = QSize(width, height);
  return true;
}
