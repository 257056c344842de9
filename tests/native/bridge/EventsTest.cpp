/*
 * Raises events on a form linked to a recording player and compares the exact messages sent. An
 * event usually makes two: one names a handler and carries plain arguments, the other goes to
 * orv.__dispatchEvent with the event, its class, an empty field and named values. The separator
 * !}}v{}! parts the fields, while <{v}> and <{!v!}> join and part the named values. Both messages
 * are written to one script variable, but once the movie has switched to ActionScript 3 the
 * handler message goes through a callback.
 */
#include <gtest/gtest.h>

#include <functional>

#include "bridge/Events.h"
#include "tests/native/bridge/RecordingPlayer.h"
#include "tests/native/bridge/StubForm.h"
#include "tests/native/bridge/TextForTests.h"

namespace orv::events {
namespace {

using orv::testing::RecordingPlayer;
using orv::testing::StubForm;
using orv::testing::u8;
using Strings = std::vector<std::string>;

// What the variable "orv.__callFunction" is set to, in order.
Strings callsOf(const RecordingPlayer& player) {
  Strings calls;
  const std::string prefix = "set orv.__callFunction = ";
  for (const std::string& request : u8(player.requests)) {
    // A request that starts with the prefix is cut down to its value. Others are kept whole, so a
    // request sent by another route shows up in the comparison and is not lost.
    calls.push_back(request.rfind(prefix, 0) == 0 ? request.substr(prefix.size()) : request);
  }
  return calls;
}

struct EventCase {
  const char* name;
  // The row stores the call to make, not its result, so that it can run later on a form created
  // for that row alone.
  std::function<void(FormLink&)> raise;
  Strings calls;
};

// Order is part of the expectation. Window and application events call the handler before the
// dispatcher; menu clicks do the reverse, and with false as the last argument they send no handler
// message at all. The two messages may differ in content: FormChangeFocus gives its handler the
// form name and the state, but the dispatcher gets just the state.
TEST(Events, EachCatalogueRowReachesHandlerAndDispatcher) {
  // The client size comes first, then the size of the whole window. All four numbers differ, so
  // fields in the wrong order would show. The menu and resize rows run inside this function, which
  // keeps the captured reference valid.
  const FormSizes sizes{800, 600, 808, 627};
  const EventCase cases[] = {
      {"FormResize",
       [&](FormLink& f) { raiseFormResize(f, sizes); },
       {"onFormResize!}}v{}!main!}}v{}!800!}}v{}!600!}}v{}!808!}}v{}!627",
        "orv.__dispatchEvent!}}v{}!FormResize!}}v{}!Application!}}v{}!!}}v{}!formname<{v}>main"
        "<{!v!}>clientWidth<{v}>800<{!v!}>clientHeight<{v}>600<{!v!}>width<{v}>808<{!v!}>height"
        "<{v}>627"}},
      {"Timer",
       [](FormLink& f) { raiseTimer(f, 2, 4); },
       {"onAppTimer2!}}v{}!4",
        "orv.__dispatchEvent!}}v{}!Timer2!}}v{}!Application.Timer!}}v{}!!}}v{}!count<{v}>4"}},
      {"FormMaximize",
       [&](FormLink& f) {
         // Four different small numbers make a swapped field visible: 1 and 2 must come out as
         // client width and height, 3 and 4 as width and height.
         raiseFormMaximize(f, {1, 2, 3, 4});
       },
       {"onFormMaximize!}}v{}!main!}}v{}!1!}}v{}!2!}}v{}!3!}}v{}!4",
        "orv.__dispatchEvent!}}v{}!FormMaximize!}}v{}!Application!}}v{}!!}}v{}!formname<{v}>main"
        "<{!v!}>clientWidth<{v}>1<{!v!}>clientHeight<{v}>2<{!v!}>width<{v}>3<{!v!}>height<{v}>4"}},
      {"FormMinimize",
       [&](FormLink& f) {
         // Minimising passes the sizes on as they are given; the event does not replace them with
         // zeros.
         raiseFormMinimize(f, {1, 2, 3, 4});
       },
       {"onFormMinimize!}}v{}!main!}}v{}!1!}}v{}!2!}}v{}!3!}}v{}!4",
        "orv.__dispatchEvent!}}v{}!FormMinimize!}}v{}!Application!}}v{}!!}}v{}!formname<{v}>main"
        "<{!v!}>clientWidth<{v}>1<{!v!}>clientHeight<{v}>2<{!v!}>width<{v}>3<{!v!}>height<{v}>4"}},
      {"FormRestore",
       [&](FormLink& f) {
         // The negative height shows that sizes are written as signed numbers; read as unsigned,
         // -4 would come out as 4294967292.
         raiseFormRestore(f, {1, 2, 3, -4});
       },
       {"onFormRestore!}}v{}!main!}}v{}!1!}}v{}!2!}}v{}!3!}}v{}!-4",
        "orv.__dispatchEvent!}}v{}!FormRestore!}}v{}!Application!}}v{}!!}}v{}!formname<{v}>main"
        "<{!v!}>clientWidth<{v}>1<{!v!}>clientHeight<{v}>2<{!v!}>width<{v}>3<{!v!}>height<{v}>-4"}},
      {"FormReposition",
       [](FormLink& f) { raiseFormReposition(f, -5, 7); },
       {"onFormReposition!}}v{}!main!}}v{}!-5!}}v{}!7",
        "orv.__dispatchEvent!}}v{}!FormReposition!}}v{}!Application!}}v{}!!}}v{}!formname<{v}>"
        "main<{!v!}>x<{v}>-5<{!v!}>y<{v}>7"}},
      {"FormChangeFocus gained",
       [](FormLink& f) { raiseFormGainedFocus(f); },
       {"onFormChangeFocus!}}v{}!main!}}v{}!true",
        "orv.__dispatchEvent!}}v{}!FormChangeFocus!}}v{}!Application!}}v{}!!}}v{}!status<{v}>"
        "true"}},
      {"FormChangeFocus lost",
       [](FormLink& f) { raiseFormLostFocus(f); },
       {"onFormChangeFocus!}}v{}!main!}}v{}!false",
        "orv.__dispatchEvent!}}v{}!FormChangeFocus!}}v{}!Application!}}v{}!!}}v{}!status<{v}>"
        "false"}},
      {"AppExit",
       [](FormLink& f) { raiseAppExit(f); },
       {"onAppExit!}}v{}!true",
        "orv.__dispatchEvent!}}v{}!AppExit!}}v{}!Application!}}v{}!!}}v{}!status<{v}>true"}},
      {"FormClose",
       [](FormLink& f) { raiseFormClose(f); },
       {"onFormClose!}}v{}!true",
        "orv.__dispatchEvent!}}v{}!FormClose!}}v{}!Application!}}v{}!!}}v{}!status<{v}>true"}},
      {"AppMinimize",
       [](FormLink& f) { raiseAppMinimize(f); },
       {"onAppMinimize!}}v{}!true",
        "orv.__dispatchEvent!}}v{}!AppMinimize!}}v{}!Application!}}v{}!!}}v{}!status<{v}>true"}},
      {"AppRestore",
       [](FormLink& f) { raiseAppRestore(f); },
       {"onAppRestore!}}v{}!true",
        "orv.__dispatchEvent!}}v{}!AppRestore!}}v{}!Application!}}v{}!!}}v{}!status<{v}>true"}},
      {"AppChangeFocus",
       [](FormLink& f) { raiseAppChangeFocus(f, false); },
       {"onAppChangeFocus!}}v{}!false",
        "orv.__dispatchEvent!}}v{}!AppChangeFocus!}}v{}!Application!}}v{}!!}}v{}!status<{v}>"
        "false"}},
      {"LeftHit",
       [](FormLink& f) { raiseLeftHit(f); },
       {"onLeftHit!}}v{}!0!}}v{}!1",
        "orv.__dispatchEvent!}}v{}!LeftHit!}}v{}!Application!}}v{}!!}}v{}!status<{v}>true"}},
      {"TopHit",
       [](FormLink& f) { raiseTopHit(f); },
       {"onTopHit!}}v{}!0!}}v{}!1",
        "orv.__dispatchEvent!}}v{}!TopHit!}}v{}!Application!}}v{}!!}}v{}!status<{v}>true"}},
      {"RightHit",
       [](FormLink& f) { raiseRightHit(f); },
       {"onRightHit!}}v{}!0!}}v{}!1",
        "orv.__dispatchEvent!}}v{}!RightHit!}}v{}!Application!}}v{}!!}}v{}!status<{v}>true"}},
      {"BottomHit",
       [](FormLink& f) { raiseBottomHit(f); },
       {"onBottomHit!}}v{}!0!}}v{}!1",
        "orv.__dispatchEvent!}}v{}!BottomHit!}}v{}!Application!}}v{}!!}}v{}!status<{v}>true"}},
      {"SplashClosed has one empty argument",
       [](FormLink& f) { raiseSplashClosed(f); },
       {"onSplashClosed!}}v{}!",
        "orv.__dispatchEvent!}}v{}!SplashClosed!}}v{}!Application!}}v{}!!}}v{}!status<{v}>true"}},
      {"DragDrop of two files",
       [](FormLink& f) {
         // The handler gets the paths joined by a bar, with backslashes as they are. The
         // dispatcher gets a quoted array in which they are doubled, so C:\a.txt becomes
         // C:\\a.txt. A pair of braces in a path survives in the handler text, but in the
         // dispatcher text it is replaced by the field separator, as the row after this one pins
         // down.
         raiseDragDrop(f, {u"C:\\a.txt", u"D:\\b c.txt"});
       },
       {"onDragDrop!}}v{}!C:\\a.txt|D:\\b c.txt",
        "orv.__dispatchEvent!}}v{}!DragDrop!}}v{}!Application!}}v{}!!}}v{}!files<{v}>"
        "[\"C:\\\\a.txt\",\"D:\\\\b c.txt\"]"}},
      {"DragDrop path with braces is cut",
       [](FormLink& f) { raiseDragDrop(f, {u"C:\\x{}y"}); },
       {"onDragDrop!}}v{}!C:\\x{}y",
        "orv.__dispatchEvent!}}v{}!DragDrop!}}v{}!Application!}}v{}!!}}v{}!files<{v}>"
        "[\"C:\\\\x!}}v{}!y\"]"}},
      {"main menu, dispatcher first",
       [](FormLink& f) { raiseMainMenuClick(f, u"File_Open", true); },
       {"orv.__dispatchEvent!}}v{}!MenuClick_File_Open!}}v{}!Menu.Main!}}v{}!!}}v{}!status<{v}>"
        "true",
        "onMenuClick_File_Open!}}v{}!true"}},
      {"context menu item without a function",
       [](FormLink& f) { raiseContextMenuClick(f, u"Copy", false); },
       {"orv.__dispatchEvent!}}v{}!ContextMenuClick_Copy!}}v{}!Menu.Context!}}v{}!!}}v{}!status<{v}"
        ">true"}},
      {"tray menu",
       [](FormLink& f) { raiseTrayMenuClick(f, u"Quit", true); },
       {"orv.__dispatchEvent!}}v{}!TrayMenuClick_Quit!}}v{}!Menu.Tray!}}v{}!!}}v{}!status<{v}>true",
        "onTrayMenuClick_Quit!}}v{}!true"}},
  };
  for (const EventCase& c : cases) {
    // A new player for each row keeps the requests of earlier events out of the comparison. It
    // stands before the form, which is given a reference to it and must not outlive it.
    RecordingPlayer player;
    StubForm stub(0);
    FormLink form(stub, u"main", false, player);
    c.raise(form);
    EXPECT_EQ(callsOf(player), c.calls) << c.name;
  }
}

// The handler call appears here as a whole call request, because callsOf strips only the
// variable's prefix. Its text still has the usual form, the handler name and the count parted by
// the separator, wrapped in an invoke element. The dispatcher message keeps its route and format.
TEST(Events, ActionScript3HandlersGoToTheCallbackAndEventsStillToTheVariable) {
  RecordingPlayer player;
  StubForm stub(0);
  FormLink form(stub, u"main", false, player);
  // The switch has to come before the event, since the route is chosen when the event is raised.
  form.movie().switchToActionScript3();
  // The timer number becomes part of both names, giving onAppTimer3 and Timer3, and a count of 0
  // is sent like any other.
  raiseTimer(form, 3, 0);
  EXPECT_EQ(
      callsOf(player),
      (Strings{
          "call <invoke name=\"ORVAS3EVENTCALLBACK\"><arguments><string>onAppTimer3!}}v{}!0"
          "</string></arguments></invoke>",
          "orv.__dispatchEvent!}}v{}!Timer3!}}v{}!Application.Timer!}}v{}!!}}v{}!count<{v}>0"}));
}

}  // namespace
}  // namespace orv::events
