#include <cstring>

#include <gtest/gtest.h>
#include <termios.h>

#include "serial/RawMode.h"

namespace tolvane {
namespace {

// A pseudo-terminal cannot carry parity (its driver clears PARENB), so the framing the port
// had is checked here on the settings themselves.
TEST(RawMode, KeepsParityAndStopBitsAndForcesEightDataBits) {
  const tcflag_t framings[] = {0,
                               PARENB,
                               PARENB | PARODD,
                               CSTOPB,
                               PARENB | PARODD | CSTOPB,
                               PARENB | CMSPAR | CSTOPB};
  constexpr tcflag_t kFraming = PARENB | PARODD | CMSPAR | CSTOPB;
  for (tcflag_t framing : framings) {
    SCOPED_TRACE(framing);
    termios settings{};
    settings.c_cflag = CS7 | framing;
    ApplyRawMode(settings);
    EXPECT_EQ(settings.c_cflag & kFraming, framing);
    EXPECT_EQ(settings.c_cflag & CSIZE, static_cast<tcflag_t>(CS8));
  }
}

TEST(RawMode, TurnsOffEveryTranslationEchoSignalAndFlowControl) {
  termios settings;
  std::memset(&settings, 0xFF, sizeof settings);  // everything switched on to begin with
  ApplyRawMode(settings);
  EXPECT_EQ(settings.c_iflag & (ISTRIP | INLCR | IGNCR | ICRNL | IXON | IXOFF | IXANY | PARMRK), 0u);
  EXPECT_EQ(settings.c_oflag & (OPOST | ONLCR | OCRNL), 0u);
  EXPECT_EQ(settings.c_lflag & (ECHO | ECHONL | ICANON | ISIG | IEXTEN), 0u);
  EXPECT_EQ(settings.c_cflag & CRTSCTS, 0u);
  EXPECT_EQ(settings.c_cflag & (CLOCAL | CREAD), static_cast<tcflag_t>(CLOCAL | CREAD));
  EXPECT_EQ(settings.c_cc[VMIN], 0);
  EXPECT_EQ(settings.c_cc[VTIME], 0);
}

}  // namespace
}  // namespace tolvane
