// zorvel-calc: computes formulas with the engine's one-shot entry, as any
// program linked against libzorvel would.
#include <zorvel.h>

#include <cstring>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>

#include "cp1252.h"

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
    "  --         la suite est la formule, m\xC3\xAAme si elle commence par --\n"
    "\n"
    "La formule conna\xC3\xAEt PI et les fonctions du moteur (RAC, CAR, SIN, LN, ...),\n"
    "mais aucune variable. Elle est lue en UTF-8 et doit tenir en 255 caract\xC3\xA8res\n"
    "Windows-1252.\n"
    "\n"
    "Code de retour : 0 quand tout a \xC3\xA9t\xC3\xA9 calcul\xC3\xA9, 1 quand un calcul a \xC3\xA9" "chou\xC3\xA9,\n"
    "2 quand la ligne de commande est incorrecte.\n";

constexpr int kExitFailure = 1;
constexpr int kExitUsage = 2;
constexpr size_t kMaxText = 255;

struct Options {
  bool help = false;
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

Outcome Calculate(std::string_view utf8_formula) {
  std::string formula, error;
  if (!zorvel_tools::Utf8ToCp1252(utf8_formula, &formula, &error)) return {false, error};
  if (formula.size() > kMaxText) {
    return {false, "Formule trop longue : " + std::to_string(formula.size()) +
                       " caract\xC3\xA8res, 255 au plus."};
  }
  uint8_t text[1 + kMaxText];
  text[0] = static_cast<uint8_t>(formula.size());
  std::memcpy(text + 1, formula.data(), formula.size());
  ZBool failed = 0;
  Real48 value = CALC(text, &failed);
  uint8_t result[256];
  if (failed) {
    GETCALCERRORMSG(result);
    return {false, zorvel_tools::Cp1252ToUtf8(ShortStringView(result))};
  }
  FORMATEREAL(value, 11, result);
  std::string_view shown = ShortStringView(result);
  if (!shown.empty() && shown[0] == ' ') shown.remove_prefix(1);
  return {true, std::string(shown)};
}

int CalculateArgument(std::string_view formula) {
  Outcome outcome = Calculate(formula);
  (outcome.ok ? std::cout : std::cerr) << outcome.text << '\n';
  return outcome.ok ? 0 : kExitFailure;
}

// One result line per input line; a failed line does not stop the others.
int CalculateLines(std::istream& in) {
  int status = 0;
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    Outcome outcome = Calculate(line);
    if (!outcome.ok) status = kExitFailure;
    std::cout << (outcome.ok ? "" : "erreur : ") << outcome.text << '\n';
  }
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  std::string error;
  if (!ParseOptions(argc, argv, &options, &error)) {
    std::cerr << "zorvel-calc : " << error << '\n';
    return kExitUsage;
  }
  if (options.help) {
    std::cout << kUsage;
    return 0;
  }
  MODERADIAN(options.degrees ? 0 : 1);
  return options.formula ? CalculateArgument(*options.formula) : CalculateLines(std::cin);
}
