/*
 * Checks sharing text and asking to quit, on a phone that records its calls and on the desktop one
 * built on SDL. A share ends in a notice whose serial goes up by one, so a reader can tell a new
 * notice from an old one with the same text.
 */
#include <gtest/gtest.h>

#include <SDL.h>
#include <stdlib.h>

#include "platform/phone/recording_phone.h"
#include "platform/phone/sdl_phone.h"

namespace qv::phone {
namespace {

TEST(PhoneShare, EachShareReachesTheSystemAndLeavesANewNotice) {
  RecordingPhone phone;
  EXPECT_EQ(phone.lastNotice().serial, 0u);
  phone.share("Quorvale", phone.storeLink(), "Share Via");
  phone.share("Quorvale", "second", "Share Via");
  ASSERT_EQ(phone.shares().size(), 2u);
  EXPECT_EQ(phone.shares()[0].subject, "Quorvale");
  EXPECT_EQ(phone.shares()[0].body, phone.storeLink());
  EXPECT_EQ(phone.shares()[0].chooserTitle, "Share Via");
  EXPECT_EQ(phone.lastNotice().serial, 2u);
  EXPECT_EQ(phone.lastNotice().text, "Share Via: shared");
}

TEST(PhoneShare, TheDesktopPutsTheTextOnTheClipboard) {
  // Has to be set before the video subsystem starts below, since SDL chooses its driver then. It
  // lets the test run without a display.
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  SdlPhone phone(PhoneSettings{});
  phone.share("Quorvale", "https://play.google.com/x", "Share Via");
  EXPECT_EQ(phone.lastNotice().text, "Share Via: could not copy to the clipboard")
      << "without SDL video there is no clipboard";

  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
  phone.share("Quorvale", "https://play.google.com/x", "Share Via");
  EXPECT_EQ(phone.lastNotice().text, "Share Via: copied to the clipboard");
  // The failed share left a notice as well, so this is the second.
  EXPECT_EQ(phone.lastNotice().serial, 2u);
  char* text = SDL_GetClipboardText();
  EXPECT_STREQ(text, "Quorvale\nhttps://play.google.com/x");
  // The clipboard text is a copy owned by the caller.
  SDL_free(text);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

TEST(PhoneQuit, AskingToQuitRaisesTheFlagTheAppPolls) {
  RecordingPhone phone;
  EXPECT_FALSE(phone.quitRequested());
  phone.quit();
  // Asking twice leaves the flag raised; it does not toggle.
  phone.quit();
  EXPECT_TRUE(phone.quitRequested());
}

}  // namespace
}  // namespace qv::phone
