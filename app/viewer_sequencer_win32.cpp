/*
 * Runs each sequencer event (start-up, an action's end, new mail, a pick) the same way. ReadInputs
 * takes a snapshot of the clocks, the local time and the viewer's message and balloon state; the
 * sequencer returns a decision; and Apply carries out the decision's parts on the viewer. Each run
 * creates its own CRuntimeRandom for that call.
 */
#include "app/viewer_sequencer_win32.h"

#include <windows.h>
#include <mmsystem.h>

#include <ctime>

#include "anim/action_sequencer.h"
#include "anim/random_source.h"
#include "app/nimbet_viewer_win32.h"
#include "win32/wall_clock_win32.h"

namespace {

SequencerInputs ReadInputs(const NimbetViewer& viewer) {
  SequencerInputs inputs;
  inputs.wallClockMs = WallClockMs();
  inputs.timerMs = timeGetTime();
  const std::time_t now = std::time(nullptr);
  inputs.seconds = now;
  // std::localtime can return null. Hour and minute then keep whatever SequencerInputs starts them
  // at.
  if (const std::tm* local = std::localtime(&now)) {
    inputs.hour = local->tm_hour;
    inputs.minute = local->tm_min;
  }
  inputs.menuOpen = viewer.menuOpen;
  inputs.quiet = viewer.settings.nosound;
  inputs.pendingMessage = viewer.pendingMessage;
  inputs.pendingMessageSeconds = viewer.pendingMessageSeconds;
  inputs.pendingMessageDeadline = viewer.pendingMessageDeadline;
  const BalloonContent& balloon = viewer.balloon.content();
  inputs.balloonHasSequence = balloon.sequence != nullptr;
  inputs.balloonDeadline = balloon.deadline;
  return inputs;
}

void ShowInBalloon(CTextMessageWin& balloon, const BalloonMessage& message) {
  balloon.SetMessage(message);
  balloon.Draw(BalloonDrawMode::Measure);
  balloon.Draw(BalloonDrawMode::Show);
}

// In the order the decision lists them.
void Apply(NimbetViewer& viewer, const SequencerDecision& decision) {
  // Setting a deadline uses up the pending message: its text is cleared and only the deadline is
  // kept.
  if (decision.pendingMessageDeadline) {
    viewer.pendingMessage.clear();
    viewer.pendingMessageDeadline = *decision.pendingMessageDeadline;
  }
  if (decision.camera) viewer.render.model.SelectCamera(*decision.camera);
  // Rewinding after the stop means the slot's next Play starts from the beginning. It also clears
  // the slot's stopped-part-way mark, so the sound table can let its device go once it is idle.
  if (decision.stopSound) {
    viewer.soundTable.Stop(*decision.stopSound);
    viewer.soundTable.Rewind(*decision.stopSound);
  }
  if (decision.attachSequence) viewer.balloon.AttachSequence(decision.attachSequence);
  if (decision.showNextEntry) ShowInBalloon(viewer.balloon, {});
  // The text and duration are copied into a fresh message, which is then measured and shown like
  // any other.
  if (decision.balloonText) {
    BalloonMessage message;
    message.text = decision.balloonText->text;
    message.seconds = decision.balloonText->seconds;
    ShowInBalloon(viewer.balloon, message);
  }
  if (decision.showRandomFeedItem) viewer.feedReader.ShowRandomItem(viewer.balloon);
}

}  // namespace

void RunStartupAction(NimbetViewer& viewer) {
  CRuntimeRandom random;
  Apply(viewer, viewer.render.sequencer.StartupAction(ReadInputs(viewer), random));
}

void RunActionEnded(NimbetViewer& viewer) {
  CRuntimeRandom random;
  Apply(viewer, viewer.render.sequencer.ActionEnded(ReadInputs(viewer), random));
}

void RunNotifyMail(NimbetViewer& viewer) {
  CRuntimeRandom random;
  Apply(viewer, viewer.render.sequencer.NotifyMail(ReadInputs(viewer), random));
}

void RunActionPick(NimbetViewer& viewer, std::int32_t action, std::string_view meshName) {
  CRuntimeRandom random;
  ActionSequencer& sequencer = viewer.render.sequencer;
  // The first argument is value-initialised with {}, and the picked action and mesh name follow
  // it.
  Apply(viewer, sequencer.NextAction({}, action, meshName, ReadInputs(viewer), random));
}
