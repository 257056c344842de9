/*
 * Feeds buildProject a table of manifests that each hold one fault, and checks that the build is
 * refused with a message that leads to it. Every row becomes a test of its own, run in a fresh
 * folder that holds a good movie, a text file and the manifest. Besides the message, each test
 * checks that the failed build leaves the folder as it was. A new rule of the manifest reader is
 * covered by adding a row.
 */
#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include "tests/native/orvpack/PackFixtures.h"
#include "tools/orvpack/ProjectPackager.h"

namespace orv::pack {
namespace {

using orv::testing::TempFolder;

// One row of the table: a manifest with a fault and the text its refusal must show.
struct BadManifest {
  // Becomes the last part of the test's name, so it must be unique in the table and made of
  // letters and digits only, as GoogleTest demands.
  const char* name;
  // A std::string, not a pointer, because many rows are put together by withForm or by joining
  // pieces.
  std::string manifest;
  const char* message;  // the error must contain this
};

// A form that is fine, for cases whose fault lies elsewhere.
std::string withForm(const std::string& formFields, const std::string& projectFields = "") {
  // Adds the commas itself, so callers pass bare fields without one at either end. For example
  // "alpha": 300 as formFields gives {"forms": [{"movie": "movie.swf","alpha": 300}]}. The movie
  // is one the test writes, so it cannot be the cause of the refusal.
  return "{" + projectFields + (projectFields.empty() ? "" : ",") + R"("forms": [{"movie": "movie.swf")" +
         (formFields.empty() ? "" : ",") + formFields + "}]}";
}

// The expected texts start with the path of the faulty field: dots between keys, and brackets with
// an index from zero for arrays, as in forms[0].window.colour. Several rows sit just past a limit:
// percent 101 against 100, and a password of 260 characters against 259. HugeNumber is the largest
// unsigned 64-bit value, which must be reported as written and not wrap to -1.
// ClimbingInsideFileName goes two folders down and three up, so it ends outside. In
// TwoDefaultNamesClash the second form gets the default name form1 from its index, which the first
// form already uses.
const BadManifest kBadManifests[] = {
    {"NotJson", R"({"title": )", "not valid JSON: parse error at line 1"},
    {"NumberBeyondDouble", R"({"title": 1e999})", "not valid JSON: number overflow"},
    {"NotAnObject", R"([1, 2])", "expected an object, got an array"},
    {"UnknownKey", R"({"titel": "x"})", "titel: unknown key; this object knows formatVersion"},
    {"UnknownNestedKey", withForm(R"("window": {"colour": "#000000"})"), "forms[0].window.colour: unknown key"},
    {"DuplicateKey", R"({"secureVariables": {"a": "1", "a": "2"}})", "secureVariables.a: the key stands twice"},
    {"DuplicateKeyInForm", withForm(R"("alpha": 1, "alpha": 2)"), "forms[0].alpha: the key stands twice"},
    {"WrongTypeText", R"({"title": 5})", "title: expected a string, got an integer"},
    {"WrongTypeBool", withForm(R"("window": {"visible": "yes"})"),
     "forms[0].window.visible: expected true or false, got a string"},
    {"WrongTypeInteger", withForm(R"("alpha": 1.5)"), "forms[0].alpha: expected an integer, got a number with"},
    {"FormsNotArray", R"({"forms": {}})", "forms: expected an array of forms, got an object"},
    {"AlphaOutOfRange", withForm(R"("alpha": 300)"), "forms[0].alpha: the value 300 is outside the range 0 to 255"},
    {"HugeNumber", withForm(R"("alpha": 18446744073709551615)"), "forms[0].alpha: the value 18446744073709551615 is outside"},
    {"PercentOutOfRange", withForm(R"("size": {"unit": "percent", "width": 101, "height": 50})"),
     "forms[0].size.width: the value 101 is outside the range 1 to 100"},
    {"FormatVersionTooNew", R"({"formatVersion": 12})", "formatVersion: the value 12 is outside the range 1 to 11"},
    {"UnknownWord", withForm(R"("window": {"style": "fancy"})"),
     "forms[0].window.style: unknown value \"fancy\"; expected \"standard\", \"sizeablestandard\""},
    {"UnknownProjectType", R"({"type": "game"})", "type: unknown value \"game\""},
    {"BadColour", withForm(R"("background": "#12345")"), "forms[0].background: expected a colour written \"#RRGGBB\""},
    {"BadColourDigits", withForm(R"("player": {"surround": "#GG0000"})"), "forms[0].player.surround: expected a colour"},
    {"ZeroInText", R"({"title": "a\u0000b"})", "title: the text contains a zero character"},
    {"FormWithoutMovie", R"({"forms": [{"name": "main"}]})", "forms[0].movie: every form needs a movie"},
    {"MissingMovie", R"({"forms": [{"movie": "absent.swf"}]})", "forms[0].movie: no file at \"absent.swf\""},
    {"EmptyPath", R"({"forms": [{"movie": ""}]})", "forms[0].movie: the path is empty"},
    {"MovieNotSwf", R"({"forms": [{"movie": "notes.txt"}]})", "forms[0].movie: not a Flash movie"},
    {"MissingEmbeddedFile", R"({"files": {"a.txt": "absent.txt"}})", "files.a.txt: no file at \"absent.txt\""},
    {"MissingModule", R"({"runtimeModules": ["absent.ovd"]})", "runtimeModules[0]: no file at"},
    {"ModuleNotPath", R"({"runtimeModules": [7]})", "runtimeModules[0]: expected a file path, got an integer"},
    {"AbsoluteFileName", R"({"files": {"/etc/passwd": "notes.txt"}})", "files./etc/passwd: the name is an absolute path"},
    {"DriveFileName", R"({"files": {"C:\\boot.ini": "notes.txt"}})", "the name is an absolute path"},
    {"BackslashFileName", R"({"files": {"\\\\server\\share": "notes.txt"}})", "the name is an absolute path"},
    {"ClimbingFileName", R"({"files": {"../outside.txt": "notes.txt"}})", "files.../outside.txt: the name climbs out"},
    {"ClimbingInsideFileName", R"({"files": {"a/b/../../../x": "notes.txt"}})", "the name climbs out"},
    {"ClimbingBackslashFileName", R"({"files": {"a\\..\\..\\x": "notes.txt"}})", "the name climbs out"},
    {"EmptyFileName", R"({"files": {"": "notes.txt"}})", "an embedded file needs a name"},
    {"EmptyPassword", R"({"password": ""})", "password: the password is empty"},
    {"LongPassword", R"({"password": ")" + std::string(260, 'x') + "\"}", "password: the password is longer than the 259"},
    {"ControlInPassword", R"({"password": "a\tb"})", "password: the password contains a control character"},
    {"PasswordNotInOldFormat", R"({"formatVersion": 6, "password": "secret"})",
     "password: needs formatVersion 7 or later (this one is 6)"},
    {"TitleNotInOldRecord", withForm(R"("recordVersion": 5, "title": "x")"),
     "forms[0].title: needs recordVersion 6 or later"},
    {"PlayerSizeNotInRecord9", withForm(R"("recordVersion": 9, "player": {"width": 10})"),
     "forms[0].player.width: needs recordVersion 10 or later"},
    {"VariableNotText", R"({"globalVariables": {"n": 5}})", "globalVariables.n: expected a text value, got an integer"},
    {"VariableWithoutName", R"({"secureVariables": {"": "x"}})", "secureVariables.: a variable needs a name"},
    {"TwoFormsOneName", R"({"forms": [{"name": "a", "movie": "movie.swf"}, {"name": "a", "movie": "movie.swf"}]})",
     "forms[1].name: another form already has the name \"a\""},
    {"TwoDefaultNamesClash", R"({"forms": [{"name": "form1", "movie": "movie.swf"}, {"movie": "movie.swf"}]})",
     "forms[1].name: another form already has the name \"form1\""},
    {"ShapedWithoutShape", withForm(R"("type": "shaped")"), "forms[0].shape: a shaped form needs a shape bitmap"},
    {"ShapeNotBmp", withForm(R"("type": "shaped", "shape": "notes.txt")"), "forms[0].shape: not a BMP picture"},
    {"SplashWithoutImage", R"({"splash": {"show": true}})", "splash.image: a splash that is shown needs an image"},
    {"SplashNotBmp", R"({"splash": {"image": "movie.swf"}})", "splash.image: not a BMP picture"},
    {"TrayIconNotIco", R"({"tray": {"icon": "notes.txt"}})", "tray.icon: not an icon file"},
    {"PercentSizeWithoutHeight", withForm(R"("size": {"unit": "percent", "width": 50})"),
     "forms[0].size.height: a size in percent needs both width and height"},
    {"FixedPlayerWithoutHeight", withForm(R"("player": {"width": 320})"),
     "forms[0].player.height: a fixed-size player needs width and height"},
};

// Needs no state of its own, since the test body makes its folder and the row arrives through
// GetParam.
class BadManifestTest : public ::testing::TestWithParam<BadManifest> {};

TEST_P(BadManifestTest, IsRefusedWithItsMessageAndLeavesNoOutput) {
  const BadManifest& bad = GetParam();
  TempFolder folder;
  // Both files exist in every case. Rows that need a file of the wrong kind point at notes.txt,
  // and rows that need a missing file use a name starting with absent, so each row meets the check
  // it is meant for.
  folder.write("movie.swf", orv::testing::tinyMovie(100, 100));
  folder.write("notes.txt", std::string_view("just text"));
  folder.write("project.json", bad.manifest);

  // Without a runtime the build makes a bare project file, so no missing runtime can be the reason
  // for the failure.
  const BuildResult result = buildProject({folder / "project.json", folder / "out.exe", std::nullopt});
  EXPECT_FALSE(result.ok);
  // A substring is enough, which lets a row leave out the tail of a long message, such as the list
  // of known keys.
  EXPECT_THAT(result.error, ::testing::HasSubstr(bad.message));
  // The error opens with the full path of the manifest, so a user with several projects sees which
  // one is at fault.
  EXPECT_THAT(result.error, ::testing::StartsWith((folder / "project.json").string() + ": "));
  EXPECT_FALSE(std::filesystem::exists(folder / "out.exe"));
  // Nothing of a temporary output either.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 3);
}

// The lambda names each test after its row; without it GoogleTest would number them, and a failure
// would not tell which manifest it concerns.
INSTANTIATE_TEST_SUITE_P(Table, BadManifestTest, ::testing::ValuesIn(kBadManifests),
                         [](const ::testing::TestParamInfo<BadManifest>& info) { return info.param.name; });

}  // namespace
}  // namespace orv::pack
