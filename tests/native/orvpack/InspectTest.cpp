/*
 * Checks how describeProject turns project settings into JSON. Each test starts from the same
 * settings, read from a manifest that holds a password and variables, and looks at the description
 * made with or without the option to show secrets. File contents are expected as size and digest,
 * and numeric settings as the words of the manifest where a word exists.
 */
#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include "project/Sha384.h"
#include "tests/native/orvpack/PackFixtures.h"
#include "tools/orvpack/ManifestReader.h"
#include "tools/orvpack/ProjectInspector.h"

namespace orv::pack {
namespace {

using orv::testing::TempFolder;
using ::testing::HasSubstr;
using ::testing::Not;

// Both variable values begin with value-of, so one search over the whole output finds a leak of
// either.
constexpr char kSecretManifest[] = R"({
  "title": "Secrets",
  "password": "pw-for-the-prompt",
  "secureVariables": {"apiKey": "value-of-the-key"},
  "globalVariables": {"lang": "value-of-lang"},
  "files": {"notes.txt": "notes.txt"},
  "forms": [{"name": "main", "movie": "movie.swf", "window": {"style": "dialog"},
             "background": "#0A0B0C"}]
})";

class InspectTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder.write("movie.swf", movie);
    folder.write("notes.txt", std::string_view("some notes"));
    // Comes last because the manifest names files that must already be in the folder.
    project = readManifest(kSecretManifest, folder.path()).project;
  }

  // Writes two lowercase hex digits per byte, so 0x0A becomes 0a and the 48 bytes of SHA-384
  // become 96 characters.
  static std::string digestOf(const Bytes& bytes) {
    const std::optional<Sha384Digest> digest = sha384(bytes.data(), bytes.size());
    std::string text;
    // Two digits and the terminating zero that snprintf writes.
    char pair[3];
    for (const std::uint8_t byte : *digest) {
      std::snprintf(pair, sizeof pair, "%02x", byte);
      text += pair;
    }
    return text;
  }

  TempFolder folder;
  const Bytes movie = orv::testing::tinyMovie(200, 100, 7);
  ProjectSettings project;
};

TEST_F(InspectTest, HidesValuesOfVariablesAndThePasswordByDefault) {
  const nlohmann::ordered_json description = describeProject(project, {});
  const std::string text = description.dump();
  // Without secrets the variables shrink to an array of their names; with secrets they are an
  // object from name to value.
  EXPECT_EQ(description["secureVariables"], nlohmann::ordered_json::array({"apiKey"}));
  EXPECT_EQ(description["globalVariables"], nlohmann::ordered_json::array({"lang"}));
  EXPECT_EQ(description["password"], nlohmann::ordered_json({{"required", true}}));
  EXPECT_THAT(text, Not(HasSubstr("value-of")));
  EXPECT_THAT(text, Not(HasSubstr("pw-for-the-prompt")));
}

TEST_F(InspectTest, ShowsSecretsWhenAsked) {
  const nlohmann::ordered_json description = describeProject(project, {.showSecrets = true});
  EXPECT_EQ(description["secureVariables"]["apiKey"], "value-of-the-key");
  EXPECT_EQ(description["globalVariables"]["lang"], "value-of-lang");
  EXPECT_EQ(description["password"]["value"], "pw-for-the-prompt");
}

TEST_F(InspectTest, DescribesFieldsInTheManifestsWordsAndContentsByDigest) {
  const nlohmann::ordered_json description = describeProject(project, {});
  EXPECT_EQ(description["title"], "Secrets");
  EXPECT_EQ(description["type"], "standard");
  const auto& form = description["forms"][0];
  EXPECT_EQ(form["window"]["style"], "dialog");
  EXPECT_EQ(form["background"], "#0A0B0C");
  EXPECT_EQ(form["scale"], "showall");
  // Comes from the movie's stage, since the manifest sets no size.
  EXPECT_EQ(form["size"], nlohmann::ordered_json({{"width", 200}, {"height", 100}, {"unit", "pixels"}}));
  EXPECT_EQ(form["movie"]["size"], movie.size());
  EXPECT_EQ(form["movie"]["sha384"], digestOf(movie));
  EXPECT_EQ(form["movie"]["swfVersion"], 7);
  EXPECT_EQ(description["files"]["notes.txt"]["sha384"], digestOf(Bytes{'s', 'o', 'm', 'e', ' ', 'n', 'o', 't', 'e', 's'}));
  EXPECT_TRUE(form["shape"].is_null());
}

// A record from another packer may hold numbers that have no word.
TEST_F(InspectTest, PrintsValuesWithoutAWordAsNumbers) {
  // The settings are changed directly because a manifest cannot express these values: the reader
  // refuses words it does not know.
  project.projectType = 7;
  project.forms[0].windowStyle = 9;
  project.forms[0].fadeIn = 2;
  project.forms[0].backgroundColour = -1;
  const nlohmann::ordered_json description = describeProject(project, {});
  EXPECT_EQ(description["type"], 7);
  EXPECT_EQ(description["forms"][0]["window"]["style"], 9);
  // A fade is normally 0 or 1, so a 2 must stay visible as a number and not be shown as true.
  EXPECT_EQ(description["forms"][0]["fade"]["in"], 2);
  EXPECT_EQ(description["forms"][0]["background"], -1);
}

}  // namespace
}  // namespace orv::pack
