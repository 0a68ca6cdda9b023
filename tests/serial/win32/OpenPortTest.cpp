#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "AwaitText.h"
#include "HeldCom.h"
#include "WaitUntil.h"
#include "WineComLinks.h"
#include "WinePrefixLinks.h"
#include "model/ParamTables.h"
#include "serial/SerialPort.h"

namespace tolvane::test {
namespace {

using namespace std::chrono_literals;
using ::testing::Contains;
using ::testing::Not;
using tolvane::testing::RunningUnderWine;
using tolvane::testing::WaitUntil;

constexpr auto kAnswerLimit = 3s;

// Known limits of the test platform. These record what Wine does, so that a change in Wine
// shows up; they prove nothing about the product or about Windows.
namespace known_wine_limit {
// Wine's Linux serial code sets only the rates that have a termios constant; for any other
// it asks the driver for a custom divisor, which a pseudo-terminal ignores, and the line is
// left at 38400.
constexpr std::array<int, 3> kRatesWineCannotSet{14400, 56000, 128000};
constexpr DWORD kRateLeftInstead = 38400;
bool CannotSet(int rate) {
  for (const int unset : kRatesWineCannotSet) {
    if (unset == rate) return true;
  }
  return false;
}
}  // namespace known_wine_limit

// Stands in for a port the caller already has, to see that a failed open leaves it alone.
class KeptPort final : public SerialPort {
 public:
  void Write(std::string_view) override {}
  size_t Poll(char*, size_t) override { return 0; }
};

std::vector<int> ListedNumbers(const PortLocations& where) {
  std::vector<int> numbers;
  for (const PortInfo& port : EnumeratePorts(where)) numbers.push_back(port.number);
  return numbers;
}

class Win32OpenPort : public ::testing::Test {
 protected:
  // "+++", the power read the engine would send, and "ATE", each with its whole answer.
  static void ExchangeWithModule(SerialPort& port) {
    port.Write("+++");
    EXPECT_EQ(AwaitText(port, "Mode\r\n", kAnswerLimit), "\r\nEnter Config Mode\r\n");
    port.Write("AT^GPWR");
    EXPECT_EQ(AwaitText(port, "OK\r\n", kAnswerLimit), "\r\n^GPWR:2\r\nOK\r\n");
    port.Write("ATE");
    EXPECT_EQ(AwaitText(port, "Mode\r\n", kAnswerLimit), "\r\nExit Config Mode\r\n");
  }

  // Sets the simulator's line as another program would, through a handle of its own.
  bool SetLine(int rate, BYTE stopBits) const {
    const HeldCom other(links_.simCom, 0);
    if (!other.isOpen()) return false;
    DCB dcb{};
    dcb.DCBlength = sizeof dcb;
    GetCommState(other.handle(), &dcb);
    dcb.BaudRate = static_cast<DWORD>(rate);
    dcb.StopBits = stopBits;
    return SetCommState(other.handle(), &dcb) != FALSE;
  }

  // A classic rate the simulator is not set to.
  int OtherRate() const { return links_.simBaud == 9600 ? 19200 : 9600; }

  const WineComLinks links_ = WineComLinks::FromEnvironment();
  const PortLocations where_ = PortLocations::Default();
};

TEST_F(Win32OpenPort, ExchangesTheHandshakeAndAReadWithTheModule) {
  std::unique_ptr<SerialPort> port;
  ASSERT_EQ(OpenPort(where_, links_.simCom, links_.simBaud, port), OpenStatus::Opened);
  ASSERT_NE(port, nullptr);
  ExchangeWithModule(*port);
}

// The simulator ignores a line set to another rate than its UART, as a real module would
// see only garbage; so an answer proves the rate reached the line.
TEST_F(Win32OpenPort, TheModuleAnswersOnlyAtItsOwnRate) {
  {
    std::unique_ptr<SerialPort> port;
    ASSERT_EQ(OpenPort(where_, links_.simCom, OtherRate(), port), OpenStatus::Opened);
    port->Write("+++");
    EXPECT_EQ(AwaitText(*port, "Mode", 1s), "");
  }
  std::unique_ptr<SerialPort> port;
  ASSERT_EQ(OpenPort(where_, links_.simCom, links_.simBaud, port), OpenStatus::Opened);
  ExchangeWithModule(*port);
}

// Another program leaves the line at 9600 baud with two stop bits; opening sets the rate and
// keeps the stop bits, read back after closing, as the settings stay with the line. A
// pseudo-terminal always holds 8 data bits and no parity (the kernel resets both), so the stop
// bits are what shows that the port's own state was kept.
// Under Wine, the rates Wine cannot set are expected at the rate it leaves instead: a known
// limit of the test platform, not proof that those rates are set.
TEST_F(Win32OpenPort, SetsTheRateAndKeepsTheStopBitsSaveTheRatesWineCannotSet) {
  const bool wine = RunningUnderWine();
  for (const int rate : kBaudRates) {
    SCOPED_TRACE(rate);
    const bool wineLimit = wine && known_wine_limit::CannotSet(rate);
    ASSERT_TRUE(SetLine(9600, TWOSTOPBITS));
    std::unique_ptr<SerialPort> port;
    ASSERT_EQ(OpenPort(where_, links_.simCom, rate, port), OpenStatus::Opened);
    port.reset();

    const HeldCom reader(links_.simCom, 0);
    ASSERT_TRUE(reader.isOpen());
    DCB dcb{};
    dcb.DCBlength = sizeof dcb;
    ASSERT_TRUE(GetCommState(reader.handle(), &dcb));
    EXPECT_EQ(dcb.BaudRate,
              wineLimit ? known_wine_limit::kRateLeftInstead : static_cast<DWORD>(rate))
        << (wineLimit ? "known Wine limit: this rate cannot be set under Wine" : "");
    EXPECT_EQ(dcb.StopBits, TWOSTOPBITS);
  }
  EXPECT_TRUE(SetLine(links_.simBaud, ONESTOPBIT));  // as the simulator's line started
}

TEST_F(Win32OpenPort, PollTakesWhatIsBufferedUpToItsCapacityWithoutWaiting) {
  std::unique_ptr<SerialPort> port;
  ASSERT_EQ(OpenPort(where_, links_.simCom, links_.simBaud, port), OpenStatus::Opened);
  std::array<char, 5> buffer{};
  EXPECT_EQ(port->Poll(buffer.data(), buffer.size()), 0u);

  port->Write("+++");
  const std::string expected = "\r\nEnter Config Mode\r\n";
  std::string arrived;
  size_t largestPoll = 0;
  WaitUntil(
      [&] {
        const size_t got = port->Poll(buffer.data(), buffer.size());
        largestPoll = std::max(largestPoll, got);
        arrived.append(buffer.data(), std::min(got, buffer.size()));
        return arrived.size() >= expected.size();
      },
      kAnswerLimit);
  EXPECT_LE(largestPoll, buffer.size());
  EXPECT_EQ(arrived, expected);
  port->Write("ATE");
  EXPECT_EQ(AwaitText(*port, "Mode\r\n", kAnswerLimit), "\r\nExit Config Mode\r\n");
}

// Bytes waiting in the input queue, as the driver counts them.
DWORD QueuedInput(HANDLE handle) {
  DWORD errors = 0;
  COMSTAT status{};
  return ClearCommError(handle, &errors, &status) ? status.cbInQue : 0;
}

// An earlier program's "+++" is answered after it let go of the port; the answer waits in the
// line's input. The next open drops it, so the first request reads only its own answer.
TEST_F(Win32OpenPort, APortOpensWithoutTheBytesItsLineHeldBefore) {
  const std::string earlierAnswer = "\r\nEnter Config Mode\r\n";
  ASSERT_TRUE(SetLine(links_.simBaud, ONESTOPBIT));
  {
    const HeldCom earlier(links_.simCom, 0);
    ASSERT_TRUE(earlier.isOpen());
    DWORD written = 0;
    ASSERT_TRUE(WriteFile(earlier.handle(), "+++", 3, &written, nullptr));
    WaitUntil([&] { return QueuedInput(earlier.handle()) >= earlierAnswer.size(); }, kAnswerLimit);
    ASSERT_EQ(QueuedInput(earlier.handle()), earlierAnswer.size());
  }
  std::unique_ptr<SerialPort> port;
  ASSERT_EQ(OpenPort(where_, links_.simCom, links_.simBaud, port), OpenStatus::Opened);
  std::array<char, 64> buffer{};
  EXPECT_EQ(port->Poll(buffer.data(), buffer.size()), 0u);
  port->Write("ATE");  // the module is still in configuration mode from the earlier "+++"
  EXPECT_EQ(AwaitText(*port, "Mode\r\n", kAnswerLimit), "\r\nExit Config Mode\r\n");
}

// A plain file behind a COM name opens but takes no serial settings: the open must fail as
// a configuration failure, closed again, and leave the caller's port alone.
TEST_F(Win32OpenPort, ConfigFailureClosesThePortAgain) {
  std::unique_ptr<SerialPort> port = std::make_unique<KeptPort>();
  const SerialPort* kept = port.get();
  EXPECT_EQ(OpenPort(where_, links_.fileCom, 9600, port), OpenStatus::ConfigFailed);
  EXPECT_EQ(port.get(), kept);
  // Wine keeps plain files to one holder when asked to, so this fails if the handle leaked.
  EXPECT_TRUE(HeldCom(links_.fileCom, 0).isOpen());
}

TEST_F(Win32OpenPort, PortsThatDoNotOpenReportOpenFailed) {
  const HeldCom other(links_.fileCom, FILE_SHARE_READ | FILE_SHARE_WRITE);
  ASSERT_TRUE(other.isOpen());
  struct Case {
    const char* what;
    int number;
  };
  const Case cases[] = {
      {"link to nothing", links_.danglingCom},
      {"no link", links_.unlinkedCom},
      {"held by another program that shares it", links_.fileCom},
  };
  for (const Case& c : cases) {
    std::unique_ptr<SerialPort> port = std::make_unique<KeptPort>();
    const SerialPort* kept = port.get();
    EXPECT_EQ(OpenPort(where_, c.number, 9600, port), OpenStatus::OpenFailed) << c.what;
    EXPECT_EQ(port.get(), kept) << c.what;
  }
}

// Windows' serial driver refuses a second open of a port however it is asked for; that is
// what runs on Windows. Wine checks share modes on plain files and directories only, never on
// devices, so under Wine the simulator's port opens a second time and stays listed while held:
// a known limit of the test platform, recorded so that a change in Wine shows up, and no proof
// of the refusal. The refusal itself is covered on a file-backed port above.
TEST_F(Win32OpenPort, SecondOpenOfAHeldPortIsRefusedOnWindowsAndKnownToOpenUnderWine) {
  std::unique_ptr<SerialPort> first;
  ASSERT_EQ(OpenPort(where_, links_.simCom, links_.simBaud, first), OpenStatus::Opened);
  {
    std::unique_ptr<SerialPort> second;
    const OpenStatus status = OpenPort(where_, links_.simCom, links_.simBaud, second);
    const std::vector<int> listed = ListedNumbers(where_);
    if (RunningUnderWine()) {
      SCOPED_TRACE("known Wine limit: device share modes are not checked; not proof");
      EXPECT_EQ(status, OpenStatus::Opened);
      EXPECT_THAT(listed, Contains(links_.simCom));
    } else {
      EXPECT_EQ(status, OpenStatus::OpenFailed);
      EXPECT_EQ(second, nullptr);
      EXPECT_THAT(listed, Not(Contains(links_.simCom)));
    }
  }
  ExchangeWithModule(*first);
}

}  // namespace
}  // namespace tolvane::test
