// CREATEFORMULE under every memory limit from the least with which a
// program that uses ZORVEL starts: a handle or 0, never an abort (the
// runtime's reserve for exceptions is missing at such limits); nor do the
// calls after it (COMPILE, DEFVAR, EVAL, EVALSERIED, CALC, FORMATEREAL).
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <iostream>
#include <string>

namespace {

struct TRun {
  bool exited;  // normally, not by a signal
  int status;
  std::string output;
};

// The program run with its address space limited to `kilobytes`.
TRun RunLimited(long kilobytes) {
  int ends[2];
  if (pipe(ends) != 0) return {false, -1, ""};
  const pid_t child = fork();
  if (child == 0) {
    dup2(ends[1], STDOUT_FILENO);
    dup2(ends[1], STDERR_FILENO);
    close(ends[0]);
    const rlimit limit{rlim_t(kilobytes) << 10, rlim_t(kilobytes) << 10};
    setrlimit(RLIMIT_AS, &limit);
    execl(ZORVEL_MEMORY_LIMIT_PROGRAM, ZORVEL_MEMORY_LIMIT_PROGRAM, static_cast<char*>(nullptr));
    _exit(127);
  }
  close(ends[1]);
  std::string output;
  char buffer[256];
  for (ssize_t got; (got = read(ends[0], buffer, sizeof buffer)) > 0;) output.append(buffer, size_t(got));
  close(ends[0]);
  int status = 0;
  waitpid(child, &status, 0);
  return {WIFEXITED(status), WIFEXITED(status) ? WEXITSTATUS(status) : WTERMSIG(status), output};
}

bool Starts(long kilobytes) { return RunLimited(kilobytes).output.rfind("start\n", 0) == 0; }

TEST(MemoryLimit, CreateFormuleAnswersAtAnyLimit) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "AddressSanitizer reserves more address space than any limit allows";
#endif
  long low = 256, start = 1 << 20;  // kilobytes: fails, starts
  ASSERT_TRUE(Starts(start));
  while (start - low > 4) {
    const long middle = (low + start) / 2;
    (Starts(middle) ? start : low) = middle;
  }
  // Where the runtime's first allocations fail, through far beyond what a
  // formula takes, in steps of a page.
  int refused = 0, created = 0;
  for (long limit = start; limit < start + 2048; limit += 4) {
    const TRun run = RunLimited(limit);
    SCOPED_TRACE(testing::Message() << "limit " << limit << " KB: " << run.output);
    if (run.output.rfind("start\n", 0) != 0) continue;  // the loader's own failure, before main
    ASSERT_TRUE(run.exited);
    EXPECT_EQ(run.status, 0);
    if (run.output == "start\n0\nend\n") {
      ++refused;
    } else {
      EXPECT_EQ(run.output, "start\n1\nend\n");
      ++created;
    }
  }
  EXPECT_GT(created, 0);
  std::cout << "starts at " << start << " KB; CREATEFORMULE refused at " << refused << " limits, a handle at "
            << created << "\n";
}

}  // namespace
