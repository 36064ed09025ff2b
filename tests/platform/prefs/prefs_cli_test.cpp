/*
 * Runs the prefs command in-process, with string streams in place of the terminal, and checks exit
 * code, output and error text. The main test plays a script in order against one folder, so
 * adding, moving or dropping a step changes what later steps see. The expected codes are 0 for
 * success, 1 when `get` finds no key, 2 for refused arguments and 3 when a value could not be
 * saved.
 */
#include "platform/prefs/prefs_cli.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "platform/prefs/temp_dir.h"

namespace qv::prefs {
namespace {

// `out` must match in full, including the final newline, while the error text only has to contain
// the given piece.
struct Step {
  std::vector<std::string> args;
  int exitCode;
  std::string out;
  const char* errContains;  // nullptr: err must stay empty
};

// One data folder through the whole script, so each step sees what the earlier ones saved.
const std::vector<Step> kScript = {
    {{"list"}, 0, "", nullptr},
    {{"get", "MyGold"}, 1, "", nullptr},
    {{"set", "MyGold", "int", "250"}, 0, "", nullptr},
    {{"get", "MyGold"}, 0, "250\n", nullptr},
    {{"get", "mygold"}, 1, "", nullptr},
    {{"set", "Volume", "float", "0.1"}, 0, "", nullptr},
    {{"get", "Volume"}, 0, "0.1\n", nullptr},
    {{"set", "Steer", "float", "+1e-3"}, 0, "", nullptr},
    {{"set", "Tarvex GT", "string", "owned\tgold"}, 0, "", nullptr},
    {{"get", "Tarvex GT"}, 0, "owned\tgold\n", nullptr},
    {{"set", "IntMin", "int", "-2147483648"}, 0, "", nullptr},
    {{"list"},
     0,
     "IntMin\tint\t-2147483648\nMyGold\tint\t250\nSteer\tfloat\t0.001\n"
     "Tarvex GT\tstring\towned\\tgold\nVolume\tfloat\t0.1\n",
     nullptr},
    {{"set", "MyGold", "int", "2147483648"}, 2, "", "32-bit int range"},
    {{"set", "MyGold", "int", "12.5"}, 2, "", "not a whole number"},
    {{"set", "MyGold", "int", ""}, 2, "", "not a whole number"},
    {{"set", "MyGold", "int", "1e3"}, 2, "", "not a whole number"},
    {{"set", "Volume", "float", "nan"}, 2, "", "not a finite number"},
    {{"set", "Volume", "float", "1e39"}, 2, "", "outside the float range"},
    {{"set", "Volume", "float", "loud"}, 2, "", "not a number"},
    {{"set", "MyGold", "bool", "1"}, 2, "", "unknown type 'bool'"},
    {{"get", "MyGold"}, 0, "250\n", nullptr},  // refused sets changed nothing
    {{"set", "MyGold", "string", "lots"}, 0, "", nullptr},
    {{"get", "MyGold"}, 0, "lots\n", nullptr},
    {{}, 2, "", "usage:"},
    {{"frobnicate"}, 2, "", "usage:"},
    {{"get"}, 2, "", "usage:"},
    {{"get", "MyGold", "extra"}, 2, "", "usage:"},
    {{"set", "MyGold", "int"}, 2, "", "usage:"},
    {{"list", "extra"}, 2, "", "usage:"},
    {{"reset", "now"}, 2, "", "usage:"},
    {{"reset"}, 0, "", nullptr},
    {{"list"}, 0, "", nullptr},
    {{"get", "Volume"}, 1, "", nullptr},
};

// Brackets keep empty arguments and spaces visible in a failure trace: set, MyGold, int and an
// empty string become [set][MyGold][int][].
std::string joined(const std::vector<std::string>& args) {
  std::string text;
  for (const std::string& arg : args) text += "[" + arg + "]";
  return text;
}

TEST(PrefsCommand, ScriptOfCommandsGivesOutputsAndExitCodes) {
  testing::TempDir dir;
  for (const Step& step : kScript) {
    SCOPED_TRACE(joined(step.args));
    // New streams for each step, so that text from an earlier step cannot satisfy or spoil a later
    // check.
    std::ostringstream out;
    std::ostringstream err;
    EXPECT_EQ(runPrefsCommand(step.args, dir.path(), out, err), step.exitCode);
    EXPECT_EQ(out.str(), step.out);
    // A key that is not found also belongs here: it gives exit code 1 with nothing on either
    // stream.
    if (step.errContains == nullptr) {
      EXPECT_EQ(err.str(), "");
    } else {
      EXPECT_NE(err.str().find(step.errContains), std::string::npos) << err.str();
    }
  }
}

TEST(PrefsCommand, UnusableDataFolderIsReportedNotThrown) {
  testing::TempDir dir;
  // The path given as data folder is a regular file. Listing still succeeds with no lines, while a
  // set must report that it could not save.
  testing::writeBytes(dir.path() / "file", "x");
  std::ostringstream out;
  std::ostringstream err;
  EXPECT_EQ(runPrefsCommand({"list"}, dir.path() / "file", out, err), 0) << "nothing to list";
  EXPECT_EQ(out.str(), "");
  EXPECT_EQ(runPrefsCommand({"set", "MyGold", "int", "5"}, dir.path() / "file", out, err), 3);
  EXPECT_NE(err.str().find("cannot create the data folder"), std::string::npos) << err.str();
}

TEST(PrefsListLine, EscapesWhatWouldBreakTheLineFormat) {
  struct Case {
    std::string key, value, expected;
  };
  // The backslash is doubled too, so a real tab and a typed backslash followed by t stay different
  // in the output. An empty value still leaves its tab, so the line keeps three fields. `get` does
  // not escape: the script expects a raw tab from it.
  const Case cases[] = {
      {"MyGold", "250", "MyGold\tint\t250"},
      {"tab\tkey", "a\nb", "tab\\tkey\tint\ta\\nb"},
      {"C:\\dir", "x\r", "C:\\\\dir\tint\tx\\r"},
      {"Größe", "", "Größe\tint\t"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(listLine(c.key, "int", c.value), c.expected) << c.key;
  }
}

}  // namespace
}  // namespace qv::prefs
