#include <gtest/gtest.h>

#include "bridge/MovieCallRoute.h"
#include "tests/native/bridge/RecordingPlayer.h"
#include "tests/native/bridge/TextForTests.h"

namespace orv {
namespace {

using orv::testing::RecordingPlayer;
using orv::testing::u8;
using Strings = std::vector<std::string>;

TEST(MovieCallRoute, ActionScript2MoviesAreCalledThroughTheVariable) {
  RecordingPlayer player;
  MovieCallRoute route(player);
  EXPECT_TRUE(route.callMovie(u"onFormResize", u"main,800,600", u","));
  EXPECT_TRUE(route.callMovie(u"onAppRestore", u"a,b", u""));
  route.callMovieFunction(u"f", u"x|y", u"|");
  EXPECT_EQ(u8(player.requests),
            (Strings{
                "set orv.__callFunction = onFormResize!}}v{}!main!}}v{}!800!}}v{}!600",
                "set orv.__callFunction = onAppRestore!}}v{}!a,b",
                "set orv.__callFunction = f!}}v{}!x!}}v{}!y",
            }));

  player.setVariableSucceeds = false;
  EXPECT_FALSE(route.callMovie(u"f", u"", u","));
}

TEST(MovieCallRoute, ActionScript3MoviesGetHandlersThroughTheCallback) {
  RecordingPlayer player;
  MovieCallRoute route(player);
  route.switchToActionScript3();
  player.setVariableSucceeds = false;  // the callback route does not look at it
  EXPECT_TRUE(route.callMovie(u"onFormClose", u"true", u"@{}@"));
  route.callMovie(u"orv.__dispatchEvent", u"FormClose{}Application{}{}status<{v}>true", u"{}");
  route.callMovieFunction(u"show", u"a,\"b\"", u",");
  EXPECT_EQ(
      u8(player.requests),
      (Strings{
          "call <invoke name=\"ORVAS3EVENTCALLBACK\"><arguments><string>onFormClose!}}v{}!true"
          "</string></arguments></invoke>",
          "set orv.__callFunction = orv.__dispatchEvent!}}v{}!FormClose!}}v{}!Application"
          "!}}v{}!!}}v{}!status<{v}>true",
          "call <invoke name=\"show\" returntype=\"xml\"><arguments><string>a</string>"
          "<string>\"b\"</string></arguments></invoke>",
      }));
}

TEST(MovieCallRoute, WithoutAPlayerTheCallbackRouteSkipsTheCall) {
  RecordingPlayer player;
  player.present = false;
  MovieCallRoute route(player);
  route.switchToActionScript3();
  EXPECT_TRUE(route.callMovie(u"onFormClose", u"true", u""));
  route.callMovieFunction(u"f", u"x", u",");
  EXPECT_TRUE(player.requests.empty());
}

}  // namespace
}  // namespace orv
