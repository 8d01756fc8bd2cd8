/*
 * Makes the action sequencer's decisions. StartupAction, ActionEnded and NotifyMail hand on to
 * NextAction when their action is defined. NextAction takes a scripted sequence from the message
 * tree first, else the pending one-shot text, else an action from ChooseAction, and then decides
 * on talk. ChooseAction counts action ends against repeatLimit and, once that is reached, draws a
 * random action from PickRandomAction's shift register, which StartupAction seeds.
 */
#include "anim/action_sequencer.h"

#include <algorithm>
#include <limits>

#include "anim/action_messages.h"
#include "anim/random_source.h"

namespace {

constexpr std::uint32_t kPickStateMask = 0x7FFF;
constexpr int kPickAttempts = 100;
constexpr int kPercentRange = 101;    // talk chances are drawn as rand() modulo 101
constexpr int kActionMessageChance = 50;
constexpr int kFeedItemChance = 60;

bool InTable(const ActionTable& actions, std::int32_t id) {
  return id >= 0 && static_cast<std::size_t>(id) < actions.size();
}

const ActionRecord& At(const ActionTable& actions, std::int32_t id) {
  return actions[static_cast<std::size_t>(id)];
}

bool IsEmpty(const ActionRecord& action) { return action.firstFrame == 0 && action.lastFrame == 0; }

bool IsSoundSlot(std::int32_t slot) { return slot >= 0 && slot < kSoundSlots; }

// Scene files and feeds set the random numbers: sums are taken wide and held within int.
std::int32_t ClampToInt(std::int64_t value) {
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(
      value, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

// A deadline in the timer's milliseconds lies before now; 32-bit unsigned, as the timer counts.
bool IsBefore(std::uint32_t deadline, std::uint32_t now) { return deadline < now; }

}  // namespace

bool IsActionDefined(const ActionTable& actions, std::int32_t id) {
  return InTable(actions, id) && At(actions, id).lastFrame > 0;
}

SequencerDecision ActionSequencer::NextAction(std::string_view elementName, std::int32_t action,
                                              std::string_view pickName,
                                              const SequencerInputs& inputs, RandomSource& random) {
  SequencerDecision decision;
  const MyXML* sequence = FindScriptedSequence(elementName, pickName, random);
  if (sequence != nullptr) {
    // The clock restarts as for an action: measured from when the last action began, a
    // sequence would start in its middle, or past its end, and never be seen.
    clock.startFrame = sequence->GetIntegerAttribute("start");
    clock.endFrame = sequence->GetIntegerAttribute("end");
    clock.frameTime = clock.startFrame;
    RestartClock(clock, inputs.wallClockMs);
  } else if (!inputs.pendingMessage.empty()) {
    // The one-shot text takes this decision whole: no action starts and nobody talks.
    const std::int32_t seconds = inputs.pendingMessageSeconds;
    // The deadline is worked out in unsigned timer milliseconds: at timerMs 5000 with 3 seconds,
    // the deadline is 8000.
    decision.pendingMessageDeadline = static_cast<std::int32_t>(
        inputs.timerMs + static_cast<std::uint32_t>(seconds) * 1000u);
    decision.balloonText = BalloonText{std::string(inputs.pendingMessage), seconds};
    // This early return leaves the clock, the sound and talkReady as they were.
    return decision;
  } else {
    action = ChooseAction(action, random);
    StartAction(action, inputs, decision);
  }

  // Talk waits for the decision after the one-shot text has expired.
  if (!talkReady) {
    // The decision that sets talkReady still returns without talk, so talk begins with the next
    // decision.
    talkReady = inputs.pendingMessageDeadline == 0 ||
                IsBefore(static_cast<std::uint32_t>(inputs.pendingMessageDeadline), inputs.timerMs);
    return decision;
  }
  if (sequence != nullptr) {
    std::uint32_t balloonDeadline = inputs.balloonDeadline;
    // A pick, or a balloon with no script, attaches this sequence and shows its first entry now,
    // since deadline 0 lies before any timerMs above 0. Otherwise the attached script shows its
    // next entry only after its deadline.
    if (!pickName.empty() || !inputs.balloonHasSequence) {
      decision.attachSequence = sequence;
      balloonDeadline = 0;
    }
    decision.showNextEntry = IsBefore(balloonDeadline, inputs.timerMs);
  } else {
    IdleTalk(action, inputs, random, decision);
  }
  return decision;
}

SequencerDecision ActionSequencer::StartupAction(const SequencerInputs& inputs,
                                                 RandomSource& random) {
  // Taking the value modulo 0x7FFF and adding 1 gives 1..32767, never the 0 that the shift
  // register would stick at.
  pickState = static_cast<std::uint32_t>(random.Next()) % kPickStateMask + 1;
  // Without action 0 the decision is empty and the clock keeps its range. The seed has already
  // been drawn regardless.
  if (!IsActionDefined(actions, 0)) return {};
  const std::int32_t first = IsActionDefined(actions, kStartupAction) ? kStartupAction : 0;
  return NextAction({}, first, {}, inputs, random);
}

SequencerDecision ActionSequencer::ActionEnded(const SequencerInputs& inputs, RandomSource& random) {
  // This is set before the check, so the sound restarts even when no decision follows.
  soundPending = true;
  if (!IsActionDefined(actions, 0)) return {};
  return NextAction("randomaction", 0, {}, inputs, random);
}

SequencerDecision ActionSequencer::NotifyMail(const SequencerInputs& inputs, RandomSource& random) {
  if (!IsActionDefined(actions, kMailAction)) return {};
  return NextAction({}, kMailAction, {}, inputs, random);
}

std::int32_t ActionSequencer::ActionByName(std::string_view name) const {
  if (name.empty()) return -1;  // every undefined entry has an empty name
  const auto found = std::find_if(actions.begin(), actions.end(),
                                  [name](const ActionRecord& action) { return action.name == name; });
  return found == actions.end() ? -1 : static_cast<std::int32_t>(found - actions.begin());
}

std::int32_t ActionSequencer::PickRandomAction() {
  for (int attempt = 0; attempt < kPickAttempts; ++attempt) {
    // The state shifts left and feeds bit 8 XOR bit 3 into bit 0: state 8 becomes 16 ^ 1 = 17.
    pickState = ((pickState << 1) ^ ((pickState >> 8) & 1u) ^ ((pickState >> 3) & 1u)) &
                kPickStateMask;
    // State 17 with randomMax 5 picks 17 % 5 + 1 = 3. ChooseAction calls this only when randomMax
    // is at least 1.
    const auto pick =
        static_cast<std::int32_t>(pickState % static_cast<std::uint32_t>(behaviour.randomMax)) + 1;
    if (pick != lastPick) {
      lastPick = pick;
      return pick;
    }
  }
  return lastPick;
}

void ActionSequencer::BeginSceneRange(std::uint32_t wallClockMs) {
  clock.startFrame = behaviour.rangeFirst;
  clock.endFrame = behaviour.rangeLast;
  clock.frameTime = behaviour.frameTime;
  RestartClock(clock, wallClockMs);
}

const MyXML* ActionSequencer::FindScriptedSequence(std::string_view elementName,
                                                   std::string_view pickName,
                                                   RandomSource& random) const {
  // An empty elementName skips straight to pickName, as does an element that is missing or has no
  // children.
  const MyXML* element = elementName.empty() ? nullptr : messageTree.FindNode(elementName);
  if (element != nullptr && element->ChildCount() > 0) {
    const MyXML& child =
        element->ChildAt(static_cast<std::size_t>(random.Next()) % element->ChildCount());
    const std::string* name = child.GetAttribute("name");
    // A chosen child without a name yields no sequence, and pickName is then not tried.
    return name == nullptr ? nullptr : FindSequence("name", *name);
  }
  return pickName.empty() ? nullptr : FindSequence("pick", pickName);
}

const MyXML* ActionSequencer::FindSequence(std::string_view attribute,
                                           std::string_view value) const {
  // Only the direct children of the "nimbet" node are searched, in document order, and the first
  // match wins.
  const MyXML* script = messageTree.FindNode("nimbet");
  if (script == nullptr) return nullptr;
  for (std::size_t index = 0; index < script->ChildCount(); ++index) {
    const MyXML& child = script->ChildAt(index);
    const std::string* found = child.GetAttribute(attribute);
    if (child.name() == "sequence" && found != nullptr && *found == value) return &child;
  }
  return nullptr;
}

std::int32_t ActionSequencer::ChooseAction(std::int32_t action, RandomSource& random) {
  if (action != 0) {
    repeatCount = 0;
  } else if (behaviour.randomMax < 1 || repeatCount < repeatLimit) {
    repeatCount = ClampToInt(std::int64_t{repeatCount} + 1);
  } else {
    std::int32_t pick = PickRandomAction();
    // Only actions with a sound take part; a randomMax beyond the table counts the same way.
    if (!InTable(actions, pick) || !IsSoundSlot(At(actions, pick).soundIndex)) pick = 0;
    const std::int64_t jitter = behaviour.randomJitter;
    // With randomTime 3 and jitter 2, the limit is 3 + 2 + (0..2), so 5 to 7 action ends.
    const std::int64_t extra = jitter > 0 ? random.Next() % (jitter + 1) : 0;
    repeatLimit = std::max(1, ClampToInt(std::int64_t{behaviour.randomTime} + jitter + extra));
    // A fallback to action 0 counts as the first repeat, while a real random action starts the
    // count at 0.
    repeatCount = pick == 0 ? 1 : 0;
    action = pick;
  }
  return InTable(actions, action) && !IsEmpty(At(actions, action)) ? action : 0;
}

void ActionSequencer::StartAction(std::int32_t action, const SequencerInputs& inputs,
                                  SequencerDecision& decision) {
  const ActionRecord& record = At(actions, action);
  clock.startFrame = record.firstFrame;
  clock.endFrame = record.lastFrame;
  clock.frameTime = record.firstFrame;
  RestartClock(clock, inputs.wallClockMs);
  decision.camera = record.camera;
  // The previous action's slot is stopped first. When quiet, soundIndex keeps that slot and
  // soundPending is left as it is.
  if (IsSoundSlot(soundIndex)) decision.stopSound = soundIndex;
  if (!inputs.quiet) {
    soundIndex = record.soundIndex;
    soundPending = true;
  }
}

void ActionSequencer::IdleTalk(std::int32_t action, const SequencerInputs& inputs,
                               RandomSource& random, SequencerDecision& decision) {
  if (inputs.seconds < nextTalkTime) return;
  const std::int64_t low = behaviour.talkIntervalLow;
  const std::int64_t high = behaviour.talkIntervalHigh;
  // With low 10 and high 20 at second 1000, the next talk comes at 1010 to 1020. When high is at
  // or below low, the interval is exactly low.
  nextTalkTime = inputs.seconds + low + (high > low ? random.Next() % (high - low + 1) : 0);
  // A draw of 0..50 (51 in 101) picks an action message; otherwise a second draw of 0..60 shows a
  // feed item. An open menu suppresses both, after nextTalkTime has already moved on.
  if (random.Next() % kPercentRange <= kActionMessageChance) {
    if (inputs.menuOpen) return;
    if (const MessageRecord* message = ChooseActionMessage(At(actions, action), inputs.hour, random)) {
      decision.balloonText = BalloonText{ExpandTime(message->text, inputs.hour, inputs.minute),
                                         message->seconds};
    }
  } else if (!inputs.menuOpen && random.Next() % kPercentRange <= kFeedItemChance) {
    decision.showRandomFeedItem = true;
  }
}

bool ActionSequencer::DefineAction(std::int32_t id, std::string name, std::int32_t firstFrame,
                                   std::int32_t lastFrame) {
  if (id < 0) return false;
  ActionRecord record;
  record.name = std::move(name);
  record.firstFrame = firstFrame;
  record.lastFrame = lastFrame;
  // Ids from kActionCount up are appended rather than stored at that index, and Append's result is
  // returned.
  if (static_cast<std::size_t>(id) >= kActionCount) return actions.Append(std::move(record));
  actions[static_cast<std::size_t>(id)] = std::move(record);
  return true;
}

void ActionSequencer::SetRandomParameters(std::int32_t randomMax, std::int32_t randomTime,
                                          std::int32_t randomJitter) {
  behaviour.randomMax = randomMax;
  behaviour.randomTime = randomTime;
  behaviour.randomJitter = randomJitter;
}
