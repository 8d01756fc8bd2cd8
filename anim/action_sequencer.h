// The action sequencer: decides what the character does next and what it says. It owns the
// action table, the animation clock of the running action, the random-action and talk state,
// and the tree of "message.xml" (read once at start-up, read-only afterwards).
//
// It touches nothing outside itself. Each decision takes the moment's readings
// (SequencerInputs) and the random source, changes the sequencer's own state, and returns what
// the program around it must do (SequencerDecision). So decisions are plain functions of their
// inputs, and tests run them with a fake clock and scripted random numbers.
//
// Who calls what (the viewer's render state holds one sequencer, in place of an action table,
// behaviour settings and clock of its own; the scene reader fills `actions` and `behaviour`):
// - start-up, after the scene and "message.xml" are read (ReadXmlDocument into messageTree):
//   BeginSceneRange, then StartupAction;
// - the main loop, before each frame draw: ActionEnded when FrameOf(clock.frameTime) has reached
//   clock.endFrame;
// - the frame draw: AdvanceClock(clock, WallClockMs()) while playing; while soundPending, start
//   sound slot soundIndex from its beginning (when 0-99 and loaded), then clear soundPending;
// - an action pick: a = ActionByName(mesh's picking name); when a >= 0,
//   NextAction("", a, mesh's name);
// - new mail: the caller shows the "新着メールあり！！" box first (it blocks, and the next
//   action's clock must start when it closes), then calls NotifyMail.
// The caller applies a decision in the order of its fields; the balloon texts go to the speech
// balloon's SetMessage followed by Draw 0 and Draw 1.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "anim/animation_clock.h"
#include "scene/action_table.h"
#include "xml/xml_tree.h"

class RandomSource;

// What a decision reads from the world, taken once when it starts.
struct SequencerInputs {
  std::uint32_t wallClockMs = 0;  // WallClockMs(): the animation clock's time
  std::uint32_t timerMs = 0;      // timeGetTime(): the balloon's and the one-shot text's deadlines
  std::int64_t seconds = 0;       // time(): when idle talk comes
  int hour = 0;                   // local time of day
  int minute = 0;
  bool menuOpen = false;          // a menu of the character window is open
  bool quiet = false;             // the "nosound" setting
  std::string_view pendingMessage;  // the viewer's one-shot text; empty for none
  std::int32_t pendingMessageSeconds = 0;
  std::int32_t pendingMessageDeadline = 0;  // timer milliseconds; 0 for none
  bool balloonHasSequence = false;  // the balloon has a script node attached
  std::uint32_t balloonDeadline = 0;
};

// A text for the balloon: SetMessage(no link, text, seconds, no title), then Draw 0 and Draw 1.
struct BalloonText {
  std::string text{};  // Shift-JIS
  std::int32_t seconds = 0;
  bool operator==(const BalloonText&) const = default;
};

// What the caller does after a decision, in this order. The new action's frame range is
// already on the clock, and soundIndex and soundPending are already set.
struct SequencerDecision {
  // The one-shot text was shown: clear the viewer's pendingMessage, set its deadline to this.
  std::optional<std::int32_t> pendingMessageDeadline{};
  // An action started: make the model's camera of this name current, when there is one.
  std::optional<std::string> camera{};
  // Stop the sound in this slot and rewind it to its start, when the slot holds one.
  std::optional<std::int32_t> stopSound{};
  // Attach this script node to the balloon: sequence := it, sequenceIndex := 0, deadline := 0.
  const MyXML* attachSequence = nullptr;
  // Show the balloon's next script entry: SetMessage with nothing, then Draw 0 and Draw 1.
  bool showNextEntry = false;
  std::optional<BalloonText> balloonText{};
  bool showRandomFeedItem = false;

  bool operator==(const SequencerDecision&) const = default;
};

inline constexpr std::int32_t kStartupAction = 99;
inline constexpr std::int32_t kMailAction = 98;
inline constexpr std::int32_t kSoundSlots = 100;

class ActionSequencer {
 public:
  // The central decision. elementName, when not empty, names an element whose children name
  // sequences to choose from at random; otherwise pickName, when not empty, selects the sequence
  // whose "pick" attribute it is. A found sequence sets the running range and talks from its
  // entries; without one, a pending one-shot text is shown, or the action (0 for a random one,
  // when it is time for one) starts, and now and then the character talks idly.
  SequencerDecision NextAction(std::string_view elementName, std::int32_t action,
                               std::string_view pickName, const SequencerInputs& inputs,
                               RandomSource& random);

  // Action 99, or 0 without it; nothing when action 0 is undefined. Also seeds the random-action
  // generator.
  SequencerDecision StartupAction(const SequencerInputs& inputs, RandomSource& random);

  // The running range reached its end: the sound restarts with whatever comes next, chosen among
  // the sequences "randomaction" names, or action 0 or a random action.
  SequencerDecision ActionEnded(const SequencerInputs& inputs, RandomSource& random);

  // Action 98, when it is defined.
  SequencerDecision NotifyMail(const SequencerInputs& inputs, RandomSource& random);

  // The first action of exactly that name; -1 when there is none. An empty name names nothing.
  std::int32_t ActionByName(std::string_view name) const;

  // A random action among 1..behaviour.randomMax (which must be at least 1), never the previous
  // pick unless 100 draws in a row gave it: a 15-bit shift-register generator.
  std::int32_t PickRandomAction();

  // The scene's "time:" range as the running range, from now.
  void BeginSceneRange(std::uint32_t wallClockMs);

  // A feed's action: the record of that id becomes a fresh one holding only the name and the
  // frame range (no camera, sound or messages, and no id). An id of 1000 or more appends such a
  // record instead. False, and nothing changes, for a negative id or a full table.
  bool DefineAction(std::int32_t id, std::string name, std::int32_t firstFrame,
                    std::int32_t lastFrame);

  // A feed's random-action numbers, in place of the scene's.
  void SetRandomParameters(std::int32_t randomMax, std::int32_t randomTime,
                           std::int32_t randomJitter);

  ActionTable actions;
  AnimationClock clock;
  BehaviourSettings behaviour;  // the scene's start range and random and talk numbers
  std::int32_t repeatLimit = 0;  // action ends to wait before the next random action
  std::int32_t repeatCount = 0;  // action ends since the last random action
  bool talkReady = false;        // idle talk allowed
  bool soundPending = true;      // the frame draw must (re)start the action sound
  std::int32_t soundIndex = -1;  // sound slot of the running action; 0-99 when valid
  std::uint32_t pickState = 1;   // 15 bits, never 0: the generator would stay at 0
  std::int32_t lastPick = -1;
  MyXML messageTree;             // the document of "message.xml"
  std::int64_t nextTalkTime = 0;  // seconds; no idle talk before

 private:
  const MyXML* FindScriptedSequence(std::string_view elementName, std::string_view pickName,
                                    RandomSource& random) const;
  const MyXML* FindSequence(std::string_view attribute, std::string_view value) const;
  std::int32_t ChooseAction(std::int32_t action, RandomSource& random);
  void StartAction(std::int32_t action, const SequencerInputs& inputs, SequencerDecision& decision);
  void IdleTalk(std::int32_t action, const SequencerInputs& inputs, RandomSource& random,
                SequencerDecision& decision);
};

// An action is defined when its last frame lies above 0; it is empty when its range is 0 to 0.
bool IsActionDefined(const ActionTable& actions, std::int32_t id);
