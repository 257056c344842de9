// The image cases of the conformance corpus: each movie rendered at its
// trigger frame and compared with the reference picture under the case's
// tolerance. Every case runs; the run fails only when a case listed as
// passing stops passing, so the list is the floor that may only rise.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "player/display/Player.h"
#include "player/render/BitmapDecoder.h"
#include "tests/native/display/TestPlayer.h"
#include "util/file/WholeFile.h"
#include "util/text/Utf8.h"

namespace {

namespace fs = std::filesystem;
using orv::display::Player;

// Reads one case name per line, skipping blank lines and those starting with '#'. A file that
// cannot be opened yields an empty set.
std::set<std::string> listedPassing() {
  std::set<std::string> names;
  std::ifstream in(std::string(ORV_TEST_DATA_DIR) + "/display/image-passing.txt");
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line[0] != '#') names.insert(line);
  }
  return names;
}

struct CaseResult {
  bool passed = false;
  std::string detail;
};

// Loads one case folder, plays its movie to the trigger frame and counts colour channels that
// differ too much from the reference. Problems with the inputs come back as a failed result with a
// reason, so the remaining cases still run.
CaseResult runImageCase(const fs::path& folder) {
  std::ifstream caseFile(folder / "case.json");
  // The last argument turns exceptions off, so malformed JSON gives a discarded value that the
  // next line can test.
  const auto spec = nlohmann::json::parse(caseFile, nullptr, false);
  if (spec.is_discarded()) return {false, "case.json unreadable"};
  // The frame count comes from 'frames', else from 'ticks', else it is 1. A numeric trigger
  // replaces it; otherwise the picture is taken after the last frame.
  const int frames = spec.value("frames", spec.value("ticks", 1));
  const auto& image = spec["image"];
  int trigger = frames;
  if (image["trigger"].is_number()) trigger = image["trigger"].get<int>();
  const int tolerance = image.value("tolerance", 0);
  const int maxOutliers = image.value("max_outliers", 0);
  const bool lowQuality = spec.value("stage_quality", "high") == std::string("low");

  std::vector<uint8_t> expectedBytes;
  if (!orv::file::readWholeFile((folder / "expected.png").u16string(), expectedBytes))
    return {false, "no expected.png"};
  auto expected = orv::render::decodeImage(expectedBytes);
  if (!expected.bitmap) return {false, "expected.png: " + expected.error};

  auto player = orv::display::test::makePlayer();
  std::string error;
  if (!player->loadFromPath((folder / "test.swf").u16string(), error)) return {false, error};
  player->setHighQuality(!lowQuality);
  for (int frame = 1; frame <= trigger; ++frame) {
    player->runFrame();
    // A movie that asks to quit stops early, and the picture is then of the last frame that ran.
    if (player->quitRequested()) break;
  }
  // The surface takes its size from the reference, not from the stage, so the same x and y are
  // valid in both pictures.
  orv::render::Surface surface(expected.bitmap->width, expected.bitmap->height);
  player->render(surface);

  int outliers = 0;
  for (int y = 0; y < surface.height(); ++y) {
    for (int x = 0; x < surface.width(); ++x) {
      // Both sides are converted to straight colour, so the tolerance applies to real channel
      // values and not to ones scaled by alpha.
      const auto got = orv::render::unpremultiply(surface.at(x, y));
      const auto want = orv::render::unpremultiply(expected.bitmap->at(x, y));
      const int diffs[4] = {got.r - want.r, got.g - want.g, got.b - want.b, got.a - want.a};
      // Channels are counted, not pixels, so one pixel can add up to 4. With a tolerance of 2, red
      // 250 against 255 differs by 5 and adds one outlier.
      for (int d : diffs)
        if (std::abs(d) > tolerance) ++outliers;
    }
  }
  if (outliers > maxOutliers)
    return {false, std::to_string(outliers) + " channels beyond " + std::to_string(tolerance)};
  return {true, {}};
}

TEST(ImageCases, ListedCasesKeepPassing) {
  const fs::path root = fs::path(ORV_SHARED_DIR) / "conformance" / "avm1-image";
  if (!fs::exists(root)) GTEST_SKIP() << "no conformance corpus at " << root;
  std::vector<fs::path> cases;
  for (const auto& entry : fs::directory_iterator(root))
    if (entry.is_directory()) cases.push_back(entry.path());
  // Directory order is unspecified, so sorting keeps the printed report the same from run to run.
  std::sort(cases.begin(), cases.end());

  const auto floor = listedPassing();
  int passed = 0;
  std::vector<std::string> failed;
  for (const auto& folder : cases) {
    const std::string name = folder.filename().string();
    const auto result = runImageCase(folder);
    if (result.passed) {
      ++passed;
    } else {
      failed.push_back(name + " (" + result.detail + ")");
      // EXPECT does not stop the loop, so one run reports all listed cases that broke. A failing
      // case that is not listed is merely printed at the end.
      EXPECT_FALSE(floor.count(name)) << name << " passed before and fails now: " << result.detail;
    }
  }
  std::cout << "image cases: " << passed << " passed, " << failed.size() << " failed\n";
  for (const auto& name : failed) std::cout << "  failing: " << name << "\n";
}

}  // namespace
