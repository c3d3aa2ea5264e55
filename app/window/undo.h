// TDocumentHistory: the steps of undo and redo of the window's document, on
// Qt's undo stack. A step is the document's state before and after one
// change (TDocumentState); undoing it gives the state before back, redoing it
// the state after. The stack's clean state is the document as last opened
// or saved: the window shows a mark while the document is elsewhere.
//
// Every change of the document is recorded through TFormKwo's entry points:
//   form.ChangeDocument(state, run)  applies a new state and records it;
//   form.RecordChange(run)           records a change already made in place
//                                    (the graph changed directly, then
//                                    ViewChanged, which calls it).
// A step goes from the state last recorded (or opened, or given back by undo
// and redo) to the state now. A step of a run (run other than
// TStepRun::None) is merged into the step before it when that one is of the
// same run and less than kRunPause ago: a run of wheel notches, of arrow
// key presses or of keyboard zooms is one step. A run that comes back to
// where it started leaves no step.
#ifndef KWO_APP_WINDOW_UNDO_H_
#define KWO_APP_WINDOW_UNDO_H_

#include <QUndoStack>
#include <functional>

#include "document/documentstate.h"

// The kinds of changes that come in runs; None is a step of its own.
enum class TStepRun { None = -1, Wheel = 1, ArrowKeys, KeyboardZoom };

class TDocumentHistory {
 public:
  // The longest pause, in milliseconds, between two steps of one run.
  static constexpr qint64 kRunPause = 1000;

  // apply gives the document a state (undo, redo) and shows it.
  explicit TDocumentHistory(std::function<void(const TDocumentState&)> apply);

  // Records the change from the state last recorded to now; nothing when
  // they are equal.
  void Record(const TDocumentState& now, TStepRun run = TStepRun::None);
  // Forgets every step: state is the document as in its file (opened, new).
  void Reset(const TDocumentState& state);
  // The document as it stands is that of its file (saved).
  void MarkSaved();
  bool IsModified() const { return !Stack.isClean(); }

  // Qt's stack: its undo and redo actions, and cleanChanged.
  QUndoStack Stack;
  // Milliseconds of a steady clock; a test may put its own in place.
  std::function<qint64()> Clock;

 private:
  friend class TDocumentStep;
  // Undo and redo give the document `state`.
  void GiveBack(const TDocumentState& state);

  std::function<void(const TDocumentState&)> Apply;
  TDocumentState Recorded;
};

#endif  // KWO_APP_WINDOW_UNDO_H_
