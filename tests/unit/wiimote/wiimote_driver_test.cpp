// The driver against a simulated remote: the connect sequence with its reports and waits in
// order, both ways of writing, the read thread's hand-over through RefreshState, and a remote
// that disappears.
#include "wiimote/wiimote_driver.h"

#include <gtest/gtest.h>

#include <thread>

#include "tests/unit/case_name.h"
#include "tests/unit/wiimote/simulated_remote.h"
#include "wiimote/wii_remote_control.h"

namespace {

using std::chrono::milliseconds;

// Polls in real time until `condition` holds, for at most five seconds.
template <typename Condition>
bool Eventually(Condition condition) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (!condition()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(milliseconds(1));
  }
  return true;
}

// Extended infrared bytes of one dot.
std::vector<std::uint8_t> ExtendedDot(int x, int y, int size) {
  return {static_cast<std::uint8_t>(x & 0xFF), static_cast<std::uint8_t>(y & 0xFF),
          static_cast<std::uint8_t>(((x >> 8) << 4) | ((y >> 8) << 6) | size)};
}

// Report 0x33 with the given dots (the rest out of view).
std::vector<std::uint8_t> InfraredReport(const std::vector<std::vector<std::uint8_t>>& dots) {
  std::vector<std::uint8_t> report{0x33, 0, 0, 0x80, 0x80, 0x9A};
  for (std::size_t i = 0; i < 4; ++i) {
    const std::vector<std::uint8_t> dot = i < dots.size() ? dots[i]
                                                          : std::vector<std::uint8_t>{0xFF, 0xFF, 0xFF};
    report.insert(report.end(), dot.begin(), dot.end());
  }
  report.resize(22, 0);
  return report;
}

class WiimoteDriverTest : public testing::Test {
 protected:
  std::shared_ptr<SimulatedRemote> AddRemote() {
    hid.remotes.push_back(std::make_shared<SimulatedRemote>(record));
    return hid.remotes.back();
  }

  // Events with the waits for the status answer (any number of 5 ms polls right after a status
  // request) left out, since how many there are depends on the threads' timing.
  std::vector<std::string> EventsWithoutStatusPolls() const {
    std::vector<std::string> events;
    bool afterStatusRequest = false;
    for (const std::string& event : record.Events()) {
      if (afterStatusRequest && event == "sleep 5") continue;
      afterStatusRequest = event.starts_with("15 ");
      events.push_back(event);
    }
    return events;
  }

  EventRecord record;
  FakeClock clock{record};
  SimulatedHid hid;
  LogRecord log;
};

// Each expected event is a prefix of the recorded one (reports are zero-filled to 22 bytes).
void ExpectEvents(const std::vector<std::string>& actual, const std::vector<std::string>& expected) {
  ASSERT_EQ(actual.size(), expected.size()) << testing::PrintToString(actual);
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_TRUE(actual[i].starts_with(expected[i])) << i << ": " << actual[i] << " ≠ " << expected[i];
  }
}

const std::vector<std::string> kResetEvents = {
    "13 00", "1a 00", "12 00 30", "sleep 5",  // infrared off, buttons only
    "11 00",                                  // LEDs off
    "19 04",                                  // speaker muted
    "sleep 100",
};

TEST_F(WiimoteDriverTest, ConnectsLightsTheFirstLedAndSelectsExtendedInfrared) {
  AddRemote();
  WiiRemoteControl control(hid, clock, log.Sink());
  ASSERT_TRUE(control.ConnectRemote());

  std::vector<std::string> expected = {"15 00"};  // status request, answered
  expected.insert(expected.end(), kResetEvents.begin(), kResetEvents.end());
  expected.insert(expected.end(), {
      "17 00 00 00 16 00 07",  // accelerometer calibration
      "11 10",                 // first LED
      "13 04", "1a 04",        // camera clock and camera on
      "16 04 b0 00 30 01 08", "sleep 25",
      "16 04 b0 00 00 09 00 00 00 00 00 00 90 00 c0",
      "16 04 b0 00 1a 02 40 00",
      "16 04 b0 00 33 01 03",  // extended mode
      "12 00 33", "sleep 5",   // report mode 0x33
  });
  ExpectEvents(EventsWithoutStatusPolls(), expected);
  EXPECT_TRUE(control.connected());
  EXPECT_EQ(WiimoteDriver::connectedCount(), 1);
  EXPECT_TRUE(log.Contains("WiimoteDriver : .. opening Wiimote 1:\n"));
  EXPECT_TRUE(log.Contains("WiimoteDriver : .. WriteFile() succeeded.\n"));
  EXPECT_TRUE(log.Contains("WiimoteDriver : .. Connected!\n"));

  record.Clear();
  control.DisconnectRemote();
  // A reachable remote is switched off again; its speaker is muted already.
  ExpectEvents(record.Events(), {"13 00", "1a 00", "12 00 30", "sleep 5", "11 00", "sleep 100"});
  EXPECT_EQ(WiimoteDriver::connectedCount(), 0);
  EXPECT_FALSE(hid.remotes[0]->open());
}

TEST_F(WiimoteDriverTest, WithoutARemoteConnectFailsAndLogsIt) {
  WiimoteDriver driver(hid, clock, log.Sink());
  EXPECT_FALSE(driver.Connect());
  EXPECT_TRUE(log.Contains("WiimoteDriver : .. connection failed.\n"));
}

TEST_F(WiimoteDriverTest, OpensOnlyTheFirstOfTwoRemotes) {
  AddRemote();
  AddRemote();
  WiimoteDriver driver(hid, clock, log.Sink());
  ASSERT_TRUE(driver.Connect());
  EXPECT_EQ(hid.opened, std::vector<std::string>{"remote0"});
  EXPECT_FALSE(log.Contains("WiimoteDriver : .. opening Wiimote 2:\n"));
}

TEST_F(WiimoteDriverTest, FallsBackToHidOutputReportsWhenFileWritesFail) {
  const auto remote = AddRemote();
  remote->acceptsWriteFile = false;
  WiimoteDriver driver(hid, clock, log.Sink());
  ASSERT_TRUE(driver.Connect());
  EXPECT_TRUE(log.Contains("WiimoteDriver : .. WriteFile() failed.\n"));
  EXPECT_TRUE(log.Contains("WiimoteDriver : .. HID write succeeded.\n"));
  // From then on everything goes through the write thread.
  ASSERT_TRUE(driver.SetLEDs(0x13));
  EXPECT_TRUE(Eventually([&] {
    const auto events = record.Events();
    return !events.empty() && events.back().starts_with("11 30");  // low four bits only
  }));
  EXPECT_GT(remote->hidWrites(), 0);
  driver.Disconnect();
  EXPECT_TRUE(log.Contains("WiimoteDriver : ending HID write thread\n"));
}

// The read thread always, and the write thread once output goes through HID output reports,
// ask for the highest priority as they start; the caller's thread keeps its own.
struct PriorityCase {
  const char* name;
  bool acceptsWriteFile;
  std::size_t raisedThreads;
};

void PrintTo(const PriorityCase& c, std::ostream* out) { *out << c.name; }

class DriverThreadPriorityTest : public WiimoteDriverTest,
                                 public testing::WithParamInterface<PriorityCase> {};

TEST_P(DriverThreadPriorityTest, EachDriverThreadRunsAtTheHighestPriority) {
  AddRemote()->acceptsWriteFile = GetParam().acceptsWriteFile;
  WiimoteDriver driver(hid, clock, log.Sink());
  ASSERT_TRUE(driver.Connect());
  const std::set<std::thread::id> raised = hid.raisedThreads();
  EXPECT_EQ(raised.size(), GetParam().raisedThreads);
  EXPECT_FALSE(raised.contains(std::this_thread::get_id()));
}

INSTANTIATE_TEST_SUITE_P(Writes, DriverThreadPriorityTest,
                         testing::Values(PriorityCase{"ThroughTheDeviceFile", true, 1},
                                         PriorityCase{"ThroughHidOutputReports", false, 2}),
                         CaseName<PriorityCase>);

TEST_F(WiimoteDriverTest, ASilentRemoteIsClosedAgain) {
  const auto remote = AddRemote();
  remote->answersStatus = false;
  WiimoteDriver driver(hid, clock, log.Sink());
  EXPECT_FALSE(driver.Connect());
  EXPECT_TRUE(log.Contains("WiimoteDriver : .. HID write failed.\n"));
  EXPECT_TRUE(
      log.Contains("WiimoteDriver : * output failed - wiimote is not connected (or confused). *\n"));
  EXPECT_FALSE(remote->open());
  EXPECT_EQ(WiimoteDriver::connectedCount(), 0);
}

TEST_F(WiimoteDriverTest, ReadsTheAccelerometerCalibrationAtConnect) {
  const auto remote = AddRemote();
  remote->memory[0x0016] = {0x80, 0x81, 0x82, 0, 0x9A, 0x9B, 0x9C};
  WiimoteDriver driver(hid, clock, log.Sink());
  ASSERT_TRUE(driver.Connect());
  // The calibration changes no bit of its own; it comes over with the next change.
  remote->Send({0x30, 0x01, 0});
  ASSERT_TRUE(Eventually([&] { return driver.RefreshState() != 0; }));
  const AccelerometerCalibration& c = driver.publicState().calibration;
  EXPECT_EQ(c, (AccelerometerCalibration{0x80, 0x81, 0x82, 0x9A, 0x9B, 0x9C}));
}

TEST_F(WiimoteDriverTest, RefreshStateHandsOverOnlyWhatChanged) {
  const auto remote = AddRemote();
  WiimoteDriver driver(hid, clock, log.Sink());
  ASSERT_TRUE(driver.Connect());
  driver.RefreshState();

  remote->Send({0x30, 0x04, 0x08});
  std::uint32_t changes = 0;
  ASSERT_TRUE(Eventually([&] { return (changes = driver.RefreshState()) != 0; }));
  EXPECT_EQ(changes, kButtonsChanged);
  EXPECT_EQ(driver.publicState().buttons, 0x0804);

  driver.publicState().buttons = 0;  // untouched when nothing is new
  EXPECT_EQ(driver.RefreshState(), 0u);
  EXPECT_EQ(driver.publicState().buttons, 0);
}

TEST_F(WiimoteDriverTest, RefreshStateKeepsTheApplicationsDeadZones) {
  const auto remote = AddRemote();
  WiimoteDriver driver(hid, clock, log.Sink());
  ASSERT_TRUE(driver.Connect());
  driver.publicState().extension.nunchukStick.deadZoneX = 0.25f;
  remote->Send({0x30, 0x01, 0x00});
  ASSERT_TRUE(Eventually([&] { return driver.RefreshState() != 0; }));
  EXPECT_EQ(driver.publicState().extension.nunchukStick.deadZoneX, 0.25f);
}

TEST_F(WiimoteDriverTest, TwoDotsInViewGiveTheHeadPosition) {
  const auto remote = AddRemote();
  WiiRemoteControl control(hid, clock, log.Sink());
  control.SetDisplayHeight(305);
  control.SetAngle(0);
  control.SetHeightDistance(0);
  control.SetDepthDistance(0);
  ASSERT_TRUE(control.ConnectRemote());

  remote->Send(InfraredReport({ExtendedDot(458, 380, 3), ExtendedDot(558, 380, 4)}));
  ASSERT_TRUE(Eventually([&] {
    control.PollDots();
    return control.dots()[1].visible;
  }));
  EXPECT_EQ(control.dots()[0].rawX, 458);
  EXPECT_EQ(control.dots()[1].size, 4);
  float x = 1, y = 1, z = 0;
  ASSERT_TRUE(control.ComputeHeadPosition(x, y, z));
  EXPECT_NEAR(z, 6.44, 0.01);
  EXPECT_NEAR(x, 0, 1e-6);

  // One dot goes out of view: it keeps its place, and one dot gives no head.
  remote->Send(InfraredReport({ExtendedDot(458, 380, 3)}));
  ASSERT_TRUE(Eventually([&] {
    control.PollDots();
    return !control.dots()[1].visible;
  }));
  EXPECT_EQ(control.dots()[1].rawX, 558);
  EXPECT_FALSE(control.ComputeHeadPosition(x, y, z));
}

TEST_F(WiimoteDriverTest, ARemoteThatDisappearsEndsTheConnection) {
  const auto remote = AddRemote();
  WiiRemoteControl control(hid, clock, log.Sink());
  ASSERT_TRUE(control.ConnectRemote());
  remote->Send(InfraredReport({ExtendedDot(100, 100, 1), ExtendedDot(200, 100, 1)}));
  ASSERT_TRUE(Eventually([&] {
    control.PollDots();
    return control.dots()[0].visible;
  }));

  remote->Disappear();
  // The cleared state reaches head tracking as four dots out of view.
  ASSERT_TRUE(Eventually([&] {
    control.PollDots();
    return !control.dots()[0].visible;
  }));
  float x, y, z;
  EXPECT_FALSE(control.ComputeHeadPosition(x, y, z));
  EXPECT_FALSE(control.driver().connected());
  EXPECT_EQ(WiimoteDriver::connectedCount(), 0);
  EXPECT_TRUE(log.Contains("WiimoteDriver : read thread: connection to wiimote was lost\n"));

  record.Clear();
  control.DisconnectRemote();  // nothing is sent to a lost remote
  EXPECT_TRUE(record.Events().empty()) << testing::PrintToString(record.Events());
  EXPECT_FALSE(control.connected());
}

TEST_F(WiimoteDriverTest, ALostConnectionIsTheOnlyChangeReportedAndAllowsAReconnect) {
  const auto remote = AddRemote();
  WiimoteDriver driver(hid, clock, log.Sink());
  ASSERT_TRUE(driver.Connect());
  remote->Send({0x30, 0x01, 0});
  ASSERT_TRUE(Eventually([&] { return driver.RefreshState() != 0; }));
  remote->Disappear();
  std::uint32_t changes = 0;
  ASSERT_TRUE(Eventually([&] { return (changes = driver.RefreshState()) != 0; }));
  EXPECT_EQ(changes, kConnectionLost);
  EXPECT_EQ(driver.publicState().buttons, 0);  // the state is cleared
  EXPECT_FALSE(driver.connected());

  hid.remotes[0] = std::make_shared<SimulatedRemote>(record);  // back in range
  EXPECT_TRUE(driver.Connect());
  EXPECT_EQ(WiimoteDriver::connectedCount(), 1);
}

TEST_F(WiimoteDriverTest, AStatusReportWithAnExtensionStartsItsInitialisationOnce) {
  const auto remote = AddRemote();
  WiimoteDriver driver(hid, clock, log.Sink());
  ASSERT_TRUE(driver.Connect());
  record.Clear();
  const std::vector<std::uint8_t> status{0x20, 0, 0, 0x02, 0, 0, 0xC0};
  remote->Send(status);
  remote->Send(status);
  remote->Send({0x30, 0x01, 0});  // a marker: both status reports are parsed before it
  ASSERT_TRUE(Eventually([&] { return driver.RefreshState() & kButtonsChanged; }));
  int initialisations = 0;
  for (const std::string& event : record.Events()) {
    if (event.starts_with("16 04 a4 00 40 01 00")) ++initialisations;
  }
  EXPECT_EQ(initialisations, 1);
}

}  // namespace
