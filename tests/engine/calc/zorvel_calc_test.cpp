// zorvel-calc run as a user types it: arguments and lines in UTF-8, values
// on standard output, the engine's texts on standard error or in the lines.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

extern char** environ;

namespace {

// What one run left behind. A status of -1 means that the program did not start or did not exit
// normally, for instance when a signal ended it.
struct Result {
  int status = -1;
  std::string out, err;
  long max_rss_kb = 0;
};

// Where the standard streams go instead of the test's pipes.
struct Streams {
  std::string input;        // fed through a pipe unless input_path is given
  const char* input_path = nullptr;
  const char* output_path = nullptr;  // instead of a pipe
  bool output_closed = false;
  size_t ones_before = 0;   // that many '1' fed before input, never held in memory
};

// A write to a pipe may accept fewer bytes than offered, so it is repeated from where it stopped
// until all are gone; an error ends it with false.
bool WriteAll(int fd, std::string_view data) {
  for (size_t done = 0; done < data.size();) {
    ssize_t n = write(fd, data.data() + done, data.size() - done);
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

bool WriteInput(int fd, const Streams& streams) {
  const std::string ones(size_t{1} << 16, '1');
  // The same 64 KiB block is sent again and again, cut to what is left on the last turn.
  // Subtracting the smaller of the two keeps the unsigned count from wrapping below 0.
  for (size_t left = streams.ones_before; left > 0; left -= std::min(left, ones.size())) {
    if (!WriteAll(fd, std::string_view(ones).substr(0, left))) return false;
  }
  return WriteAll(fd, streams.input);
}

// Lists what the child does to its descriptors before the program starts; the actions run in the
// order they are added. The output path is opened without O_CREAT, so it must exist.
void SetUpStreams(const Streams& streams, const int in[2], const int out[2], const int err[2],
                  posix_spawn_file_actions_t* actions) {
  if (streams.input_path != nullptr) {
    posix_spawn_file_actions_addopen(actions, 0, streams.input_path, O_RDONLY, 0);
  } else {
    posix_spawn_file_actions_adddup2(actions, in[0], 0);
  }
  if (streams.output_path != nullptr) {
    posix_spawn_file_actions_addopen(actions, 1, streams.output_path, O_WRONLY, 0);
  } else if (!streams.output_closed) {
    posix_spawn_file_actions_adddup2(actions, out[1], 1);
  }
  posix_spawn_file_actions_adddup2(actions, err[1], 2);
  // The copies are made by now, so the pipes' own descriptors can go. If the child kept in[1], it
  // would hold the writing end of its own input and would not see that input end.
  for (int fd : {in[0], in[1], out[0], out[1], err[0], err[1]}) posix_spawn_file_actions_addclose(actions, fd);
  if (streams.output_closed) posix_spawn_file_actions_addclose(actions, 1);
}

// Runs zorvel-calc with args and the given standard streams.
Result RunCalc(const std::vector<std::string>& args, const Streams& streams) {
  int in[2], out[2], err[2];
  // Without pipes there is nothing to run, and the default status of -1 matches no expected one.
  if (pipe(in) != 0 || pipe(out) != 0 || pipe(err) != 0) return {};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  SetUpStreams(streams, in, out, err, &actions);
  // The pointers borrow from args, which outlives the spawn. The array starts with the program's
  // path and must end with a null pointer.
  std::vector<char*> argv = {const_cast<char*>(ZORVEL_CALC)};
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  pid_t pid;
  int spawned = posix_spawn(&pid, ZORVEL_CALC, &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // The parent gives up the child's ends. While it held out[1] or err[1] open, the reads below
  // would not reach the end of the output.
  for (int fd : {in[0], out[1], err[1]}) close(fd);
  Result result;
  if (spawned == 0 && !WriteInput(in[1], streams)) result.status = -2;
  // Closing the writing end is what tells the program that its input is over; with no input it
  // sees the end at once.
  close(in[1]);
  pollfd fds[2] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
  std::string* sinks[2] = {&result.out, &result.err};
  // Both pipes are watched together, so the program cannot block on a full error pipe while the
  // parent waits on the other. The loop ends when both have reached their end.
  for (int open_pipes = 2; open_pipes > 0 && poll(fds, 2, -1) > 0;) {
    for (int i = 0; i < 2; ++i) {
      // Any event leads to a read, not just POLLIN: a closed pipe reports POLLHUP, and the read
      // then returns 0.
      if (fds[i].revents == 0) continue;
      char buffer[4096];
      ssize_t n = read(fds[i].fd, buffer, sizeof buffer);
      if (n > 0) {
        sinks[i]->append(buffer, static_cast<size_t>(n));
      } else {
        // poll skips an entry with a negative descriptor, so the finished pipe is not reported
        // again while the other goes on.
        fds[i].fd = -1;
        --open_pipes;
      }
    }
  }
  close(out[0]);
  close(err[0]);
  int wait_status = 0;
  rusage usage{};
  // wait4 also reaps the child and gives the resource usage of that one process, so the peak
  // memory is not mixed with that of other runs. ru_maxrss is in kilobytes on Linux.
  if (spawned == 0 && wait4(pid, &wait_status, 0, &usage) == pid && WIFEXITED(wait_status)) {
    result.status = WEXITSTATUS(wait_status);
    result.max_rss_kb = usage.ru_maxrss;
  }
  return result;
}

// The common form: both outputs captured, the input given as text or empty.
Result RunCalc(const std::vector<std::string>& args, const std::string& input = "") {
  Streams streams;
  streams.input = input;
  return RunCalc(args, streams);
}

// One run and all it must produce; the tables below list the fields in this order.
struct Case {
  std::vector<std::string> args;
  std::string input;
  int status;
  std::string out, err;
};

void ExpectRuns(const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    // Rebuilds the command as typed in a shell, so that a failed check names the case it belongs
    // to.
    std::string command;
    for (const std::string& arg : c.args) command += " '" + arg + "'";
    SCOPED_TRACE("zorvel-calc" + command + (c.input.empty() ? "" : " < '" + c.input + "'"));
    Result result = RunCalc(c.args, c.input);
    EXPECT_EQ(result.status, c.status);
    EXPECT_EQ(result.out, c.out);
    EXPECT_EQ(result.err, c.err);
  }
}

TEST(ZorvelCalcTest, PrintsTheValueOfOneFormula) {
  // Values show at most 11 significant digits, without trailing zeros: SIN(90) in radians is
  // 0.89399666360 and prints as 0.8939966636. Angles are in radians unless --degres is given.
  // After "--" an argument is a formula even if it starts with dashes, so "--3" is minus minus 3.
  ExpectRuns({
      {{"2*PI"}, "", 0, "6.2831853072\n", ""},
      {{"RAC(2)/2"}, "", 0, "0.70710678119\n", ""},
      {{"1E11"}, "", 0, "1.0000000000E+11\n", ""},  // no leading blank
      {{"-1E11"}, "", 0, "-1.0000000000E+11\n", ""},
      {{"2\xC2\xB2"}, "", 0, "4\n", ""},  // 2², the superscript two
      {{"SIN(90)"}, "", 0, "0.8939966636\n", ""},
      {{"--degres", "SIN(90)"}, "", 0, "1\n", ""},
      {{"--", "--3"}, "", 0, "3\n", ""},
  });
}

// Every message on the error output starts with the program's name.
const std::string kName = "zorvel-calc : ";

TEST(ZorvelCalcTest, FailuresPrintTheEngineTextAndExitWithOne) {
  // With a formula as argument, a failure leaves standard output empty, so a caller that captures
  // it does not mistake a message for a value.
  ExpectRuns({
      {{"1/0"}, "", 1, "", kName + "Division par z\xC3\xA9ro.\n"},
      {{"2+"}, "", 1, "", kName + "Expression attendue.\n"},
      {{"X"}, "", 1, "", kName + "Mot inconnu.\n"},            // no variables here
      {{"\xC3\xA9t\xC3\xA9"}, "", 1, "", kName + "Mot inconnu.\n"},  // été
      {{"X\xC2\xB2"}, "", 1, "", kName + "Mot inconnu.\n"},          // X²
      {{"\xE2\x82\xAC"}, "", 1, "", kName + "Mot inconnu.\n"},       // € is 0x80 in Windows-1252
      {{""}, "", 1, "", kName + "Pas de calcul \xC3\xA0 faire.\n"},
  });
}

TEST(ZorvelCalcTest, TextsTheEngineCannotTakeAreRefused) {
  // A 1 followed by 127 times "+1" has exactly 255 characters, the most a formula may have, and is
  // worth 128. One more digit makes 256 and is refused.
  std::string longest = "1";
  while (longest.size() < 255) longest += "+1";
  // The positions in the messages count bytes from 1: in "1+" followed by 0xFF, the bad byte is
  // the third.
  ExpectRuns({
      {{"2*\xCE\xBB"}, "", 1, "",
       kName + "Le caract\xC3\xA8re \xC2\xAB \xCE\xBB \xC2\xBB (U+03BB) n'existe pas en Windows-1252.\n"},
      {{"1+\xFF"}, "", 1, "", kName + "Texte UTF-8 non valide : octet 0xFF en position 3.\n"},
      {{"\xC3"}, "", 1, "", kName + "Texte UTF-8 non valide : octet 0xC3 en position 1.\n"},  // cut short
      {{"\xC0\xB2"}, "", 1, "", kName + "Texte UTF-8 non valide : octet 0xC0 en position 1.\n"},  // overlong
      {{longest}, "", 0, "128\n", ""},
      {{longest + "1"}, "", 1, "", kName + "Formule trop longue : 256 caract\xC3\xA8res, 255 au plus.\n"},
  });
}

TEST(ZorvelCalcTest, ReadsOneFormulaPerLineWithoutArgument) {
  // When reading lines, a failure is written to standard output in the place of the value, so that
  // each result stays at the rank of its formula. The run goes on, and one bad line is enough for
  // status 1. A blank line is an empty formula and fails, while an input without any line succeeds
  // and prints nothing. A carriage return before the newline is dropped.
  ExpectRuns({
      {{}, "2*PI\n1/0\nRAC(2)\n", 1, "6.2831853072\nerreur : Division par z\xC3\xA9ro.\n1.4142135624\n", ""},
      {{}, "1+1\r\n3*3\n", 0, "2\n9\n", ""},
      {{"--degres"}, "SIN(90)\nCOS(180)", 0, "1\n-1\n", ""},  // last line without newline
      {{}, "\n\xCE\xBB\n", 1,
       "erreur : Pas de calcul \xC3\xA0 faire.\n"
       "erreur : Le caract\xC3\xA8re \xC2\xAB \xCE\xBB \xC2\xBB (U+03BB) n'existe pas en Windows-1252.\n",
       ""},
      {{}, "", 0, "", ""},
  });
}

TEST(ZorvelCalcTest, AByteOrderMarkStartingTheInputIsSkipped) {
  const std::string kMark = "\xEF\xBB\xBF";
  // The mark alone leaves an empty input, which succeeds; the mark and a newline leave one blank
  // line, which fails as an empty formula.
  ExpectRuns({
      {{}, kMark + "1+1\n2\n", 0, "2\n2\n", ""},
      {{}, kMark + "3\r\n", 0, "3\n", ""},
      {{}, kMark, 0, "", ""},
      {{}, kMark + "\n", 1, "erreur : Pas de calcul \xC3\xA0 faire.\n", ""},
      // Anywhere else it is a character of the formula, which Windows-1252 lacks.
      {{}, "1\n" + kMark + "2\n", 1,
       "1\nerreur : Le caract\xC3\xA8re \xC2\xAB " + kMark + " \xC2\xBB (U+FEFF) n'existe pas en Windows-1252.\n", ""},
      {{kMark + "2"}, "", 1, "",
       kName + "Le caract\xC3\xA8re \xC2\xAB " + kMark + " \xC2\xBB (U+FEFF) n'existe pas en Windows-1252.\n"},
  });
}

TEST(ZorvelCalcTest, LinesTheEngineCannotTakeAreRefusedAndTheNextOnesComputed) {
  // Up to 1024 bytes, without the line ending, a long line is reported by its characters; from
  // 1025 on, by its bytes. The carriage return does not count: the first case has 1024 ones before
  // it and is still reported in characters.
  std::string ones(1024, '1');
  ExpectRuns({
      {{}, std::string("1+1\0+5\n2\n", 9), 1,
       "erreur : Octet nul en position 4 : une formule n'en contient pas.\n2\n", ""},
      {{}, std::string("\0\n", 2), 1, "erreur : Octet nul en position 1 : une formule n'en contient pas.\n", ""},
      {{}, ones + "\r\n3\n", 1, "erreur : Formule trop longue : 1024 caract\xC3\xA8res, 255 au plus.\n3\n", ""},
      {{}, ones + "1\n3\n", 1, "erreur : Formule trop longue : 1025 octets, 255 caract\xC3\xA8res au plus.\n3\n", ""},
      {{}, ones + "1\r\n3", 1, "erreur : Formule trop longue : 1025 octets, 255 caract\xC3\xA8res au plus.\n3\n", ""},
  });
}

// A line far longer than any formula is counted, not kept: memory stays
// small, the line is reported and the next ones are computed.
TEST(ZorvelCalcTest, AVeryLongLineCostsNoMemory) {
  // 256 MiB, sent as 4096 blocks of 64 KiB. The input starts with the newline that ends this line,
  // and 2+2 after it shows that reading goes on.
  constexpr size_t kLength = size_t{256} << 20;
  Streams streams;
  streams.ones_before = kLength;
  streams.input = "\n2+2\n";
  Result result = RunCalc({}, streams);
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.out, "erreur : Formule trop longue : " + std::to_string(kLength) +
                            " octets, 255 caract\xC3\xA8res au plus.\n4\n");
  EXPECT_EQ(result.err, "");
  // 64 MiB is a quarter of the line's length, so a program that stored the line could not stay
  // below it.
  EXPECT_LT(result.max_rss_kb, 64 * 1024);
}

// A run with its streams redirected; the name writes the redirection as a shell would and labels a
// failed check.
struct StreamCase {
  const char* name;
  std::vector<std::string> args;
  Streams streams;
  std::string out, err;
};

// A result that cannot be written, or input that cannot be read, is never
// taken for success.
TEST(ZorvelCalcTest, ReadAndWriteFailuresAreReportedWithStatusOne) {
  // The literals are split after an escape when the next letter is a hexadecimal digit: in one
  // piece, the "c" of "criture" would be read as part of \xA9.
  const std::string kFull = "zorvel-calc : \xC3\xA9" "criture impossible sur la sortie standard : "
                            "plus de place sur le p\xC3\xA9riph\xC3\xA9rique.\n";
  const std::string kClosed = "zorvel-calc : \xC3\xA9" "criture impossible sur la sortie standard : "
                              "elle est ferm\xC3\xA9" "e.\n";
  const std::string kDirectory = "zorvel-calc : lecture impossible sur l'entr\xC3\xA9" "e standard : "
                                 "c'est un dossier.\n";
  // /dev/full opens normally but refuses every write for lack of space, and a directory opens for
  // reading but its read fails, so both errors come after the start. --help and --version are held
  // to the same rule as a computed value.
  const std::vector<StreamCase> cases = {
      {"> /dev/full", {"1"}, {"", nullptr, "/dev/full", false}, "", kFull},
      {"lines > /dev/full", {}, {"1\n2\n", nullptr, "/dev/full", false}, "", kFull},
      {"--help > /dev/full", {"--help"}, {"", nullptr, "/dev/full", false}, "", kFull},
      {"--version > /dev/full", {"--version"}, {"", nullptr, "/dev/full", false}, "", kFull},
      {">&-", {"1"}, {"", nullptr, nullptr, true}, "", kClosed},
      {"lines >&-", {}, {"1\n", nullptr, nullptr, true}, "", kClosed},
      {"< /", {}, {"", "/", nullptr, false}, "", kDirectory},
      {"--degres < /", {"--degres"}, {"", "/", nullptr, false}, "", kDirectory},
  };
  for (const StreamCase& c : cases) {
    SCOPED_TRACE(c.name);
    Result result = RunCalc(c.args, c.streams);
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.out, c.out);
    EXPECT_EQ(result.err, c.err);
  }
}

TEST(ZorvelCalcTest, VersionIsTheLibraryVersion) {
  // The expected number comes from the build's own macro, so a change of version needs no edit
  // here.
  Result result = RunCalc({"--version"});
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.out, std::string("zorvel-calc ") + ZORVEL_VERSION_TEXT + "\n");
  EXPECT_EQ(result.err, "");
}

TEST(ZorvelCalcTest, CommandLineMistakesExitWithTwo) {
  // Status 2 sets a wrong command line apart from a formula that fails, which gives 1. The first
  // option is a misspelling of --degres and must not be taken for a formula.
  ExpectRuns({
      {{"--degrees", "1"}, "", 2, "", "zorvel-calc : Option inconnue : --degrees (voir zorvel-calc --help).\n"},
      {{"1", "2"}, "", 2, "",
       "zorvel-calc : Une seule formule est attendue ; mettez-la entre apostrophes : zorvel-calc '2 + 3'.\n"},
  });
}

TEST(ZorvelCalcTest, HelpIsInFrench) {
  Result result = RunCalc({"--help"});
  EXPECT_EQ(result.status, 0);
  // Searching backwards from position 0 can match only at the start, so this checks that the
  // output begins with the usage line. The checks below look for a few key phrases and leave the
  // rest of the wording free.
  EXPECT_EQ(result.out.rfind("Usage : zorvel-calc [--degres] [--] [FORMULE]\n", 0), 0u) << result.out;
  EXPECT_NE(result.out.find("angles en degr\xC3\xA9s"), std::string::npos);
  EXPECT_NE(result.out.find("l'entr\xC3\xA9" "e standard"), std::string::npos);
  EXPECT_NE(result.out.find("--version"), std::string::npos);
  EXPECT_EQ(result.err, "");
}

}  // namespace
