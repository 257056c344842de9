#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "modules/application/Printing.h"

namespace orv {
namespace {

struct Drawn {
  std::vector<POINT> origins;
  std::vector<std::pair<POINT, std::u16string>> texts;
};

int CALLBACK collect(HDC, HANDLETABLE*, const ENHMETARECORD* record, int, LPARAM context) {
  Drawn& drawn = *reinterpret_cast<Drawn*>(context);
  if (record->iType == EMR_SETVIEWPORTORGEX) {
    const POINTL origin = reinterpret_cast<const EMRSETVIEWPORTORGEX*>(record)->ptlOrigin;
    drawn.origins.push_back({origin.x, origin.y});
  } else if (record->iType == EMR_EXTTEXTOUTW) {
    const auto* text = reinterpret_cast<const EMREXTTEXTOUTW*>(record);
    const auto* units = reinterpret_cast<const char16_t*>(
        reinterpret_cast<const BYTE*>(record) + text->emrtext.offString);
    POINT at{text->emrtext.ptlReference.x, text->emrtext.ptlReference.y};
    drawn.texts.emplace_back(at, std::u16string(units, text->emrtext.nChars));
  }
  return 1;
}

TEST(PrintPage, LinesAreDrawnOneFontHeightApartBelowTheOrigin) {
  HDC metafile = CreateEnhMetaFileW(nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(metafile, nullptr);
  printing::drawPage(metafile, u"first\r\nsecond\rthird");
  HGDIOBJ previous = SelectObject(metafile, GetStockObject(ANSI_FIXED_FONT));
  TEXTMETRICW metrics{};
  GetTextMetricsW(metafile, &metrics);
  SelectObject(metafile, previous);
  HENHMETAFILE recorded = CloseEnhMetaFile(metafile);
  ASSERT_NE(recorded, nullptr);

  Drawn drawn;
  EnumEnhMetaFile(nullptr, recorded, collect, &drawn, nullptr);
  DeleteEnhMetaFile(recorded);
  ASSERT_EQ(drawn.origins.size(), 1u);
  EXPECT_EQ(drawn.origins[0].x, 80);
  EXPECT_EQ(drawn.origins[0].y, 100);
  ASSERT_EQ(drawn.texts.size(), 3u);
  const int line = metrics.tmHeight;
  ASSERT_GT(line, 0);
  const std::u16string expected[] = {u"first", u"\nsecond", u"third"};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(drawn.texts[i].first.x, 2) << i;
    EXPECT_EQ(drawn.texts[i].first.y, (i + 1) * line) << i;
    EXPECT_TRUE(drawn.texts[i].second == expected[i]) << i;
  }
}

}  // namespace
}  // namespace orv
