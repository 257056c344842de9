// The loader movie as the build makes it, played by the engine for a form
// with id 12 against the real bridge registry and stand-in modules: what the
// host receives, what the real movie sees, and what host calls and events
// reach in it.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "bridge/Events.h"
#include "bridge/MovieReadiness.h"
#include "tests/native/loader/LoaderHost.h"

namespace orv::testing {
namespace {

using text::utf16ToUtf8;

// Returns the text between the first pair of string tags, without decoding entities; the 8 is the
// length of the opening tag. A request without such an element gives an empty string.
std::string firstStringElement(const std::u16string& request) {
  const auto start = request.find(u"<string>");
  if (start == std::u16string::npos) return {};
  const auto end = request.find(u"</string>", start + 8);
  return utf16ToUtf8(request.substr(start + 8, end - start - 8));
}

// Takes what stands between the first two double quotes, so it relies on the command name being
// the first quoted attribute of the request.
std::string commandOf(const std::u16string& request) {
  const auto start = request.find(u'"') + 1;
  return utf16ToUtf8(request.substr(start, request.find(u'"', start) - start));
}

std::vector<std::string> commandsOf(const LoaderHost& host) {
  std::vector<std::string> commands;
  for (const auto& request : host.requests()) commands.push_back(commandOf(request));
  return commands;
}

// Finds the first call of that name, whichever module received it. The pointer leads into the
// host's growing list, so use it before the movie makes further calls.
const MethodCall* findCall(LoaderHost& host, const std::u16string& method) {
  for (const MethodCall& call : host.calls())
    if (call.method == method) return &call;
  return nullptr;
}

// orv.Application with the methods the movies below call.
void addApplication(LoaderHost& host) {
  // The fixed replies cover the forms a value can take on its way back: plain true becomes a
  // boolean, quoted text a string, brackets an array, and a number between hash signs a Date. A
  // property read arrives as "get" plus its name, a write as "set" plus its name.
  host.addModule(u"orv.Application", {{u"echo", u""},
                                      {u"settitle", u""},
                                      {u"getisMinimized", u"true"},
                                      {u"getName", u"\"orv \\ app\""},
                                      {u"getList", u"[\"a\",\"b\"]"},
                                      {u"getStarted", u"#86400000#"}});
}

// Form id 12 shows up in two ways: as "000012" where the placeholder stood, and as 13 in the file
// names, which count from one. The url ending in .dat shows that the real movie is the one
// running, while the temp path still names the loader.
TEST(LoaderMovie, InitialisesThenPlaysTheRealMovieOfItsForm) {
  LoaderHost host(12, u"main");
  addApplication(host);
  ASSERT_TRUE(host.play(
      "trace('real movie ' + orv.formid + ' ' + orv.__hasEI + ' ' + orv.__OS);\n"
      "trace(_url.substr(Math.max(_url.lastIndexOf('/'), _url.lastIndexOf('\\\\')) + 1));\n"
      "trace(orv.__tempPath.substr(orv.__tempPath.lastIndexOf('\\\\')));\n"
      "trace(typeof orv.Forms.main + ' ' + orv.Forms.main.___id + ' ' + orv.Forms.main.type);\n"
      "orv.Application.echo();\n"));
  EXPECT_EQ(host.traces(),
            "real movie 000012 true Win\n"
            "~swd13.dat\n"
            "\\~swd13.swf\n"
            "object main standard\n");

  // The order matters: the loader asks for the bridge, declares itself and fetches the forms
  // before the real movie's first call can go out.
  const std::vector<std::string> expected = {"orv.hasEI", "orv.initialise", "orv.initforms",
                                             "orv.Application.echo"};
  EXPECT_EQ(commandsOf(host), expected);
  // The form id leads the string arguments, which tells the registry which form is calling. The
  // first question, orv.hasEI, is left out of this check.
  for (const auto& request : host.requests()) {
    if (commandOf(request) == "orv.hasEI") continue;
    EXPECT_EQ(firstStringElement(request), "000012") << utf16ToUtf8(request);
  }
}

TEST(LoaderMovie, ArgumentsArriveUnchangedAndPropertiesGoThroughTheHost) {
  LoaderHost host(12, u"main");
  addApplication(host);
  ASSERT_TRUE(host.play(
      "orv.Application.echo('a,b', 'say \"hi\"', 'x & y', '<tag>', 7);\n"
      "orv.Application.echo('not sent', orv.ASYNC);\n"
      "orv.Application.title = 'New, \"title\"';\n"
      "var minimized = orv.Application.isMinimized;\n"
      "trace(typeof minimized + ' ' + minimized);\n"
      "trace(orv.Application.path + ' ' + orv.System.screenWidth);\n"
      "trace(orv.Application.getName());\n"
      "var list = orv.Application.getList();\n"
      "trace(list.length + ' ' + list[1]);\n"
      "var started = orv.Application.getStarted();\n"
      "trace((started instanceof Date) + ' ' + started.getTime());\n"));
  EXPECT_EQ(host.traces(),
            "boolean true\n"
            "C:\\Apps\\ 1024\n"
            "orv \\ app\n"
            "2 b\n"
            "true 86400000\n");

  const MethodCall* echo = findCall(host, u"echo");
  ASSERT_NE(echo, nullptr);
  EXPECT_EQ(echo->formId, 12);
  // Commas, quotes and markup characters must neither split an argument nor change it, and the
  // number 7 arrives as text.
  EXPECT_EQ(echo->arguments,
            (ArgList{u"a,b", u"say \"hi\"", u"x & y", u"<tag>", u"7"}));
  // The ASYNC marker sends the call where this host does not listen.
  EXPECT_EQ(std::count_if(host.calls().begin(), host.calls().end(),
                          [](const MethodCall& call) { return call.method == u"echo"; }),
            1);
  const MethodCall* title = findCall(host, u"settitle");
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(title->arguments, (ArgList{u"New, \"title\""}));
  EXPECT_NE(findCall(host, u"getisMinimized"), nullptr);

  // Reading the path must not cost a request, since the movie already has the value.
  for (const auto& command : commandsOf(host))
    EXPECT_EQ(command.find("path"), std::string::npos) << command;
}

// Calls on instances carry the instance id first: a form's name, or the id
// the host gave an instance made with `new`.
TEST(LoaderMovie, InstancesCarryTheirIdAndNewFormsAreLookedUpAgain) {
  LoaderHost host(12, u"main");
  // The second form shares the engine of the first through its own EnginePlayer, so one movie can
  // address both by name.
  StubForm toolsForm(13);
  EnginePlayer toolsPlayer(host.player());
  FormLink tools(toolsForm, u"tools", true, toolsPlayer);

  // createForm opens the form (here: registers it) and answers true.
  class CreateForm : public ModuleMethod {
   public:
    CreateForm(ModuleRegistry& registry, FormLink& form) : registry_(registry), form_(form) {}
    const char16_t* invoke(FormBase*, ArgList*) override {
      // The form has to be in the registry before the answer goes back, because the loader then
      // asks for the forms again and must find "tools" among them.
      registry_.addForm(13, &form_);
      return answer(u"true");
    }
    std::u16string name() const override { return u"createForm"; }

   private:
    ModuleRegistry& registry_;
    FormLink& form_;
  };
  // Offers createForm alone. The host calls initialise before registering the module, so the
  // method is in place when the movie starts.
  class Application : public RuntimeModule {
   public:
    Application(ModuleRegistry& registry, FormLink& form)
        : RuntimeModule(u"orv tests", u"1.0.0", u"orv.Application"),
          registry_(registry),
          form_(form) {}
    bool initialise() override {
      addMethod(std::make_unique<CreateForm>(registry_, form_));
      return true;
    }
    void tick() override {}

   private:
    ModuleRegistry& registry_;
    FormLink& form_;
  };
  host.addModule(std::make_unique<Application>(host.registry(), tools));
  host.addModule(u"orv.Forms", {{u"show", u"true"}, {u"settitle", u""}});
  // The reply to create, 4, becomes the id of the new browser instance.
  host.addModule(u"orv.Browser", {{u"create", u"4"}, {u"navigate", u""}, {u"getwidth", u"640"}});

  ASSERT_TRUE(host.play(
      "trace(orv.Application.createForm('tools', 'standard', 'b.swf', 0, 0, 10, 10));\n"
      "trace(orv.Forms.tools.type + ' ' + orv.Forms.tools.show());\n"
      "orv.Forms.tools.title = 'Tools';\n"
      "var browser = new orv.Browser();\n"
      "trace(browser.___id + ' ' + browser.__loaded + ' ' + browser.width);\n"
      "browser.navigate('http://example.org/');\n"));
  // The type reads "transparent" although the movie passed 'standard': it comes from the link
  // built above with true, not from the word given to createForm.
  EXPECT_EQ(host.traces(),
            "true\n"
            "transparent true\n"
            "4 true 640\n");

  const MethodCall* show = findCall(host, u"show");
  ASSERT_NE(show, nullptr);
  EXPECT_EQ(show->arguments, ArgList{u"tools"});
  EXPECT_EQ(findCall(host, u"settitle")->arguments, (ArgList{u"tools", u"Tools"}));
  // A new instance has no id yet, so create gets -1 in its place; later calls on it carry 4.
  EXPECT_EQ(findCall(host, u"create")->arguments, ArgList{u"-1"});
  EXPECT_EQ(findCall(host, u"getwidth")->arguments, ArgList{u"4"});
  EXPECT_EQ(findCall(host, u"navigate")->arguments, (ArgList{u"4", u"http://example.org/"}));
  const auto commands = commandsOf(host);
  // One lookup belongs to the start of the loader, the second follows createForm.
  EXPECT_EQ(std::count(commands.begin(), commands.end(), "orv.initforms"), 2);
}

TEST(LoaderMovie, HostCallsReachRootAndGlobalFunctions) {
  LoaderHost host(12, u"main");
  addApplication(host);
  ASSERT_TRUE(host.play(
      "function rootHello(a, b) { trace('root ' + a + ' ' + b + ' ' + (this == _level0)); }\n"
      "_global.globalHello = function(a) { trace('global ' + a + ' ' + (this == _global)); };\n"
      "_global.both = function() { trace('global both'); };\n"
      "function both() { trace('root both'); }\n"));
  host.clearTraces();

  MovieCallRoute& movie = host.link().movie();
  // The second text is cut at the separator in the third, so "x,y" arrives as two arguments. A
  // root function runs with the root as this, a global one with _global.
  EXPECT_TRUE(movie.callMovie(u"rootHello", u"x,y", u","));
  EXPECT_TRUE(movie.callMovie(u"globalHello", u"z", u","));
  // Where both places define the name, the root function wins.
  EXPECT_TRUE(movie.callMovie(u"both", u"", u""));
  // The result is true even for a name that nobody defined, so it cannot be used to tell whether a
  // function ran.
  EXPECT_TRUE(movie.callMovie(u"noSuchFunction", u"1", u","));
  EXPECT_TRUE(movie.callMovie(u"orv.Application.noSuchHandler", u"1", u","));
  EXPECT_EQ(host.traces(),
            "root x y true\n"
            "global z true\n"
            "root both\n");
  // A missing handler is not taken for a host command.
  for (const auto& command : commandsOf(host))
    EXPECT_EQ(command.find("noSuch"), std::string::npos) << command;
}

TEST(LoaderMovie, EventsReachHandlersThenListenersInOrder) {
  LoaderHost host(12, u"main");
  addApplication(host);
  // A listener added twice must run once, and a removed one not at all. An object listener is
  // called through its method named after the event, while a function listener is called directly.
  ASSERT_TRUE(host.play(
      "var menuListener = {};\n"
      "menuListener.MenuClick_File = function(e) {\n"
      "  trace('listener ' + e.type + ' ' + e.status + ' ' + (e.target == orv.Menu.Main));\n"
      "};\n"
      "orv.Menu.Main.addEventListener('MenuClick_File', menuListener);\n"
      "orv.Menu.Main.addEventListener('MenuClick_File', menuListener);\n"
      "function onMenuClick_File(value) { trace('root handler ' + value); }\n"
      "var app = orv.Application;\n"
      "app.DragDropHandler = function(e) { trace('own handler'); };\n"
      "app.onDragDrop = function(e) { trace('on handler'); };\n"
      "var dropped = function(e) { trace('function ' + e.files.length + ' ' + e.files[1]); };\n"
      "var removed = function(e) { trace('removed listener'); };\n"
      "app.addEventListener('DragDrop', removed);\n"
      "app.addEventListener('DragDrop', dropped);\n"
      "app.removeEventListener('DragDrop', removed);\n"));
  host.clearTraces();

  events::raiseMainMenuClick(host.link(), u"File", true);
  events::raiseDragDrop(host.link(), {u"C:\\a.txt", u"D:\\b c.txt"});
  // For the menu click the listener runs before the root function. For the drop, the object's
  // DragDropHandler comes first, then onDragDrop, then the listener. The path with a space stays
  // one entry of files.
  EXPECT_EQ(host.traces(),
            "listener MenuClick_File true true\n"
            "root handler true\n"
            "own handler\n"
            "on handler\n"
            "function 2 D:\\b c.txt\n");
}

// The loader announces itself ("orv.initforms") before it loads the real
// movie, so an event raised inside the announcement finds none of the real
// movie's handlers; once the frame has ended, the real movie has replaced the
// loader and takes it. This is why a form holds SplashClosed until then.
TEST(LoaderMovie, EventsHeldUntilTheAnnouncingFrameEndsReachTheRealMovie) {
  LoaderHost host(12, u"main");
  addApplication(host);
  MovieReadiness readiness;
  // Not ready yet, so this event is held until markReady further down.
  readiness.raiseWhenReady([&] { events::raiseSplashClosed(host.link()); });
  int announcements = 0;
  // Called while the loader is still announcing itself, which makes this the moment that is too
  // early.
  host.link().setScriptReadyListener([&] {
    ++announcements;
    events::raiseSplashClosed(host.link());
  });
  // One frame is enough: the real movie has traced its line by the time play returns.
  ASSERT_TRUE(host.play(
      "function onSplashClosed(empty) { trace('handler [' + empty + '] ' + arguments.length); }\n"
      "orv.Application.addEventListener('SplashClosed', function(e) {\n"
      "  trace('listener ' + e.status);\n"
      "});\n"
      "trace('real movie');\n",
      1));
  EXPECT_EQ(announcements, 1);
  EXPECT_EQ(host.traces(), "real movie\n") << "raised inside the announcement, the event is lost";

  host.clearTraces();
  // Stands for the end of the announcing frame; the held event goes out now and reaches both the
  // handler and the listener.
  readiness.markReady();
  EXPECT_EQ(host.traces(), "handler [] 1\nlistener true\n");
  // Marking ready again must not repeat the event. The second pair of lines comes from the raise
  // that follows, which no longer waits.
  readiness.markReady();
  readiness.raiseWhenReady([&] { events::raiseSplashClosed(host.link()); });
  EXPECT_EQ(host.traces(), "handler [] 1\nlistener true\nhandler [] 1\nlistener true\n")
      << "held once, then raised at once";
}

TEST(LoaderMovie, WithoutADeclarationTheRealMovieStaysUnloaded) {
  LoaderHost host(12, u"main");
  addApplication(host);
  // Must come before play, because the loader sends its declaration while the first frames run.
  host.refuseDeclaration();
  // Success here means only that the files were written and the loader was loaded, not that the
  // real movie started.
  ASSERT_TRUE(host.play("trace('real movie');\n"));
  EXPECT_EQ(host.traces(), "");
  // Level 0 still holds the loader, since the real movie would have replaced it there.
  const auto url = host.player().level(0)->movie().url;
  EXPECT_NE(url.find(u"~swd13.swf"), std::u16string::npos);
}

TEST(LoaderMovie, WithoutTheBridgeNothingIsSent) {
  LoaderHost host(12, u"main");
  // Takes the bridge away before the loader starts; the real movie's trace then does not appear.
  host.player().setExternalCallHandler(nullptr);
  ASSERT_TRUE(host.play("trace('real movie');\n"));
  EXPECT_EQ(host.traces(), "");
  EXPECT_TRUE(host.requests().empty());
}

}  // namespace
}  // namespace orv::testing
