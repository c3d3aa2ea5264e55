// zorvel-calc: computes formulas with the engine's one-shot entry, as any
// program linked against libzorvel would.
#include <zorvel.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

namespace {

constexpr std::string_view kUsage =
    "Usage : zorvel-calc [--degres] [--] [FORMULE]\n"
    "\n"
    "Calcule une formule avec le moteur ZORVEL et \xC3\xA9" "crit sa valeur.\n"
    "\n"
    "  FORMULE    la formule \xC3\xA0 calculer, par exemple '2*PI' ou 'RAC(2)/2' ;\n"
    "             mettez-la entre apostrophes pour le shell.\n"
    "             Sans formule, zorvel-calc lit une formule par ligne sur\n"
    "             l'entr\xC3\xA9" "e standard et \xC3\xA9" "crit une ligne de r\xC3\xA9sultat pour chacune\n"
    "             (\xC2\xAB erreur : \xC2\xBB suivi du message quand le calcul \xC3\xA9" "choue).\n"
    "  --degres   angles en degr\xC3\xA9s (par d\xC3\xA9" "faut : radians)\n"
    "  --help     affiche cette aide\n"
    "  --version  affiche la version\n"
    "  --         la suite est la formule, m\xC3\xAAme si elle commence par --\n"
    "\n"
    "La formule conna\xC3\xAEt PI et les fonctions du moteur (RAC, CAR, SIN, LN, ...),\n"
    "mais aucune variable. Elle est lue en UTF-8 et doit tenir en 255 caract\xC3\xA8res\n"
    "Windows-1252.\n"
    "\n"
    "Code de retour : 0 quand tout a \xC3\xA9t\xC3\xA9 calcul\xC3\xA9, 1 quand un calcul a \xC3\xA9" "chou\xC3\xA9\n"
    "ou que l'entr\xC3\xA9" "e ou la sortie standard a fait d\xC3\xA9" "faut, 2 quand la ligne de\n"
    "commande est incorrecte.\n";

constexpr int kExitFailure = 1;
constexpr int kExitUsage = 2;
// A line is kept up to this many bytes: 255 characters take at most 765 in
// UTF-8, so a longer line is only counted, whatever its length.
constexpr size_t kMaxLine = 1024;

struct Options {
  bool help = false;
  bool version = false;
  bool degrees = false;
  std::optional<std::string> formula;
};

// Reads the command line; on a mistake returns false with its text in *error.
bool ParseOptions(int argc, char** argv, Options* options, std::string* error) {
  bool options_ended = false;
  for (int i = 1; i < argc; ++i) {
    std::string_view arg = argv[i];
    bool is_option = !options_ended && arg.size() > 2 && arg.substr(0, 2) == "--" &&
                     arg[2] >= 'a' && arg[2] <= 'z';
    if (!options_ended && arg == "--") {
      options_ended = true;
    } else if (!options_ended && (arg == "--help" || arg == "-h")) {
      options->help = true;
    } else if (is_option && arg == "--version") {
      options->version = true;
    } else if (is_option && arg == "--degres") {
      options->degrees = true;
    } else if (is_option) {
      *error = "Option inconnue : " + std::string(arg) + " (voir zorvel-calc --help).";
      return false;
    } else if (options->formula) {
      *error = "Une seule formule est attendue ; mettez-la entre apostrophes : zorvel-calc '2 + 3'.";
      return false;
    } else {
      options->formula = std::string(arg);
    }
  }
  return true;
}

std::string_view ShortStringView(const uint8_t* text) {
  return std::string_view(reinterpret_cast<const char*>(text + 1), text[0]);
}

// Value or failure of one formula, as UTF-8 text.
struct Outcome {
  bool ok;
  std::string text;
};

std::string Utf8Of(const uint8_t* text) {
  char utf8[ZORVEL_UTF8_SIZE];
  return std::string(utf8, zorvel_text_to_utf8(text, utf8));
}

std::string InvalidUtf8Message(std::string_view text, size_t pos) {
  char message[96];
  std::snprintf(message, sizeof message, "Texte UTF-8 non valide : octet 0x%02X en position %zu.",
                static_cast<unsigned>(static_cast<uint8_t>(text[pos])), pos + 1);
  return message;
}

std::string MissingCharacterMessage(const char* at) {
  uint32_t code = 0;
  size_t length = zorvel_utf8_decode(at, &code);
  char number[16];
  std::snprintf(number, sizeof number, "U+%04X", static_cast<unsigned>(code));
  return "Le caract\xC3\xA8re \xC2\xAB " + std::string(at, length) + " \xC2\xBB (" + number +
         ") n'existe pas en Windows-1252.";
}

// The formula as the engine's short string in *text; a text that cannot be
// one gives its French reason, naming the culprit. A text of more than 255
// characters is converted to its end, so that the message counts them all.
std::optional<std::string> Encode(const std::string& utf8, uint8_t text[256]) {
  size_t start = 0, stop = 0, characters = 0;
  ZorvelStatus status;
  while ((status = zorvel_text_from_utf8(utf8.c_str() + start, text, &stop)) == ZORVEL_TOO_LONG) {
    characters += text[0];
    start += stop;
  }
  characters += text[0];
  if (status == ZORVEL_NOT_UTF8) return InvalidUtf8Message(utf8, start + stop);
  if (status == ZORVEL_NOT_IN_CP1252) return MissingCharacterMessage(utf8.c_str() + start + stop);
  if (start == 0) return std::nullopt;
  return "Formule trop longue : " + std::to_string(characters) + " caract\xC3\xA8res, 255 au plus.";
}

Outcome Calculate(std::string_view utf8_formula) {
  // The engine would stop reading at a NUL: refused rather than cut short.
  size_t nul = utf8_formula.find('\0');
  if (nul != std::string_view::npos) {
    return {false, "Octet nul en position " + std::to_string(nul + 1) + " : une formule n'en contient pas."};
  }
  uint8_t text[256];
  if (std::optional<std::string> error = Encode(std::string(utf8_formula), text)) return {false, *error};
  ZBool failed = 0;
  Real48 value = CALC(text, &failed);
  uint8_t result[256];
  if (failed) {
    GETCALCERRORMSG(result);
    return {false, Utf8Of(result)};
  }
  FORMATEREAL(value, 11, result);
  std::string_view shown = ShortStringView(result);
  if (!shown.empty() && shown[0] == ' ') shown.remove_prefix(1);
  return {true, std::string(shown)};
}

// The system's reason for a failed read or write, in French.
std::string Reason(int error) {
  switch (error) {
    case ENOSPC: return "plus de place sur le p\xC3\xA9riph\xC3\xA9rique";
    case EBADF: return "elle est ferm\xC3\xA9" "e";
    case EISDIR: return "c'est un dossier";
    case EIO: return "erreur d'entr\xC3\xA9" "e-sortie";
    case EACCES:
    case EPERM: return "permission refus\xC3\xA9" "e";
    case EPIPE: return "plus personne ne la lit";
    case EFBIG: return "fichier trop grand";
    case EDQUOT: return "quota de disque d\xC3\xA9pass\xC3\xA9";
    case ENOMEM: return "m\xC3\xA9moire insuffisante";
    default: return "erreur syst\xC3\xA8me " + std::to_string(error) + " (" + std::strerror(error) + ")";
  }
}

void Complain(const std::string& text) { std::fprintf(stderr, "zorvel-calc : %s\n", text.c_str()); }

// errno after a failed stream call; never 0, so that the failure is kept.
int LastError() { return errno != 0 ? errno : EIO; }

// Standard output; the first failed write is kept and stops the later ones,
// so that a lost result is never taken for success.
class Output {
 public:
  bool Write(std::string_view text) {
    if (error_ == 0 && std::fwrite(text.data(), 1, text.size(), stdout) != text.size()) error_ = LastError();
    return error_ == 0;
  }

  // Flushes; false, said on standard error, when any output was lost.
  bool Finish() {
    if (error_ == 0 && (std::fflush(stdout) != 0 || std::ferror(stdout))) error_ = LastError();
    if (error_ != 0) Complain("\xC3\xA9" "criture impossible sur la sortie standard : " + Reason(error_) + ".");
    return error_ == 0;
  }

 private:
  int error_ = 0;
};

int CalculateArgument(std::string_view formula, Output* out) {
  Outcome outcome = Calculate(formula);
  if (outcome.ok) {
    out->Write(outcome.text + '\n');
  } else {
    Complain(outcome.text);
  }
  return outcome.ok ? 0 : kExitFailure;
}

// One input line: its first kMaxLine bytes and its whole length without the
// line end, so that a line of any length costs no more memory than that.
struct Line {
  std::string text;
  size_t length = 0;
};

// Reads the next line; false at the end, or on a read error with *error set.
bool ReadLine(std::FILE* in, Line* line, int* error) {
  line->text.clear();
  line->length = 0;
  int c;
  bool carriage_return = false;
  while ((c = getc_unlocked(in)) != EOF && c != '\n') {
    if (line->length++ < kMaxLine) line->text += static_cast<char>(c);
    carriage_return = c == '\r';
  }
  if (c == EOF && std::ferror(in)) {
    *error = LastError();
    return false;
  }
  if (c == EOF && line->length == 0) return false;
  if (carriage_return) {
    if (line->text.size() == line->length) line->text.pop_back();
    --line->length;
  }
  return true;
}

Outcome CalculateLine(const Line& line) {
  if (line.length <= kMaxLine) return Calculate(line.text);
  return {false, "Formule trop longue : " + std::to_string(line.length) + " octets, 255 caract\xC3\xA8res au plus."};
}

// A byte order mark, which some editors write at the start of a UTF-8 file,
// is not part of the first formula; true when the line had one.
bool SkipByteOrderMark(Line* line) {
  constexpr std::string_view kMark = "\xEF\xBB\xBF";
  if (std::string_view(line->text).substr(0, kMark.size()) != kMark) return false;
  line->text.erase(0, kMark.size());
  line->length -= kMark.size();
  return true;
}

// One result line per input line; a failed line does not stop the others.
int CalculateLines(std::FILE* in, Output* out) {
  int status = 0;
  Line line;
  int read_error = 0;
  for (bool first = true; ReadLine(in, &line, &read_error); first = false) {
    // A mark alone is an empty input, not an empty line.
    if (first && SkipByteOrderMark(&line) && line.length == 0 && std::feof(in)) break;
    Outcome outcome = CalculateLine(line);
    if (!outcome.ok) status = kExitFailure;
    if (!out->Write((outcome.ok ? "" : "erreur : ") + outcome.text + '\n')) break;
  }
  if (read_error == 0) return status;
  Complain("lecture impossible sur l'entr\xC3\xA9" "e standard : " + Reason(read_error) + ".");
  return kExitFailure;
}

std::string VersionText() {
  return "zorvel-calc " + std::to_string(ZORVEL_VERSION_MAJOR) + "." + std::to_string(ZORVEL_VERSION_MINOR) +
         "." + std::to_string(ZORVEL_VERSION_PATCH) + "\n";
}

int Run(const Options& options, Output* out) {
  if (options.help || options.version) {
    out->Write(options.help ? std::string(kUsage) : VersionText());
    return 0;
  }
  MODERADIAN(options.degrees ? 0 : 1);
  return options.formula ? CalculateArgument(*options.formula, out) : CalculateLines(stdin, out);
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  std::string error;
  if (!ParseOptions(argc, argv, &options, &error)) {
    Complain(error);
    return kExitUsage;
  }
  Output out;
  int status = Run(options, &out);
  return out.Finish() ? status : kExitFailure;
}
