/*
 * Supplies the manual for input scripts as a single block of text: general rules first, then
 * actions, then expectations, each with an example. Nothing here is generated from the parser's
 * table or the runner, so a change to a command, its arguments or a limit has to be made here as
 * well.
 */
#include "platform/automation/script.h"

namespace qv::automation {

// The pointer is to a string literal, so it stays valid for the whole program and must not be
// freed or written to.
const char* scriptHelp() {
  // In a raw string, line breaks, leading spaces, quotes and backslashes come out exactly as
  // typed, so the columns are aligned by hand and \" needs no further escaping. A closing
  // parenthesis directly followed by a double quote would end the literal early, so the text has
  // to avoid that pair. The 3600 second limit is typed out here and does not follow
  // kMaxWaitSeconds.
  return R"(Input scripts: one command a line; '#' starts a comment (a word like #ff8800 is a colour);
"double quotes" keep blanks
(\" and \\ inside). Paths are node paths from the scene's roots. Exit code 0 when the script
runs through, 1 when an expectation or an action fails (file:line: expected ..., saw ...),
2 when the script itself is broken.

Actions
  wait 1.5s | wait 30f                 game time in seconds (at most 3600) or frames
  tap /Canvas/MainMenu/Play            press and release at the node's centre
  press /Canvas/Pad/Gas                a finger down on the node (release lifts it)
  release /Canvas/Pad/Gas
  hold /Canvas/Pad/Gas 2s              press, wait, release
  drag /Canvas/Pad/Wheel 150 0 0.5s    a finger from the node's centre, moved by 150, 0
                                       canvas units over 0.5 s, then lifted
  key down Up | key up Up | key tap Escape
  tilt 0.4                             the device's acceleration along x
  call /Hud GamePlayCanvasPanel.ButtonClicked "Pause"
  load Main_MenuS
  screenshot menu.png
  reset sounds                         start counting sounds afresh (expect sound-count)
  log-mark                             forget the log so far (expect log-since-mark)

Expectations
  expect shown /Canvas/MainMenu        and: expect hidden PATH
  expect text /Canvas/TopBar/Coins "500"
  expect pref MyGold int 690           int, float or string; expect absent-pref KEY
  expect log "Reward Given"            a log line since the start (or the last log-mark)
  expect log-since-mark "Reward Given" a log line since the last log-mark
  expect scene Mission1
  expect near /Car 1 0 2 0.05          a node's position within a distance
  expect sound menu_music playing      playing, stopped, heard (playing, not paused,
                                       a listener on) or silent
  expect sound-count click 2           times the clip started since the last reset sounds
  expect opened https://example.org/   a web address the game asked the phone to open
  expect shared "Quorvale"             a share whose text contains the words
  expect fill /Hud/TimeBar/Fill 0.5 0.01
  expect colour /Hud/Health/Fill #ff0000 8     drawn colour, tolerance per 0..255 channel
  expect sprite /Canvas/Settings/Sound icon_speaker
  expect rect /Canvas/Pad/Brake 100 800 200 200 1   x y width height in canvas units
  expect interactable /Canvas/Garage/Play      and: expect not-interactable PATH
  expect count Sound_Controller 1      live components of that type in the scene
)";
}

}  // namespace qv::automation
