// The undo and redo steps of the window's document.
#include "window/undo.h"

#include <QElapsedTimer>
#include <QUndoCommand>
#include <utility>

// One change: the states on either side of it. Pushed after the change is
// made, so its first redo has nothing to do.
class TDocumentStep : public QUndoCommand {
 public:
  TDocumentStep(TDocumentHistory& history, TDocumentState before, TDocumentState after, TStepRun run)
      : History(history), Before(std::move(before)), After(std::move(after)), Run(run), Time(history.Clock()) {}

  void undo() override { History.GiveBack(Before); }
  void redo() override {
    if (!Made) History.GiveBack(After);
    Made = false;
  }
  // TStepRun::None gives -1, the id for which Qt's stack never tries a merge, so such a step
  // always stands alone.
  int id() const override { return static_cast<int>(Run); }
  bool mergeWith(const QUndoCommand* other) override {
    const auto* next = static_cast<const TDocumentStep*>(other);
    // Time moves on with each merge, so the pause is measured from the latest step of the run:
    // steps at 0, 900 and 1800 ms become one, while one at 2801 ms starts another.
    if (next->Time - Time > TDocumentHistory::kRunPause) return false;
    After = next->After;
    Time = next->Time;
    // Qt's stack deletes a merged command that is marked obsolete, which drops a run that ended
    // where it began.
    setObsolete(After == Before);
    return true;
  }

 private:
  TDocumentHistory& History;
  TDocumentState Before, After;
  TStepRun Run;
  qint64 Time;
  bool Made = true;
};

namespace {

qint64 SteadyMilliseconds() {
  static QElapsedTimer timer;
  if (!timer.isValid()) timer.start();
  return timer.elapsed();
}

}  // namespace

TDocumentHistory::TDocumentHistory(std::function<void(const TDocumentState&)> apply)
    : Clock(SteadyMilliseconds), Apply(std::move(apply)), Recorded(StartState()) {}

void TDocumentHistory::Record(const TDocumentState& now, TStepRun run) {
  if (now == Recorded) return;
  TDocumentState before = std::exchange(Recorded, now);
  Stack.push(new TDocumentStep(*this, std::move(before), now, run));
}

void TDocumentHistory::Reset(const TDocumentState& state) {
  // Clearing also puts the stack back in its clean state, so IsModified is false afterwards.
  Stack.clear();
  Recorded = state;
}

void TDocumentHistory::MarkSaved() { Stack.setClean(); }

void TDocumentHistory::GiveBack(const TDocumentState& state) {
  // Set before Apply runs, so that a Record of this same state made from there finds no difference
  // and pushes nothing.
  Recorded = state;
  Apply(state);
}
