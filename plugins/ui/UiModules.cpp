#include "UiModules.h"

#include <orv/FormBase.h>
#include <orv/ModuleHost.h>
#include <orv/ModuleMethod.h>

#include <functional>
#include <initializer_list>
#include <string>
#include <utility>

namespace orv::ui {
namespace {

using Text = std::u16string;

// ---- Reading arguments and writing results ----

// A script flag: "true" or a non-zero number is on; everything else off.
bool flag(const Text& text) {
  if (text == u"true") return true;
  std::size_t at = 0;
  while (at < text.size() && (text[at] == u' ' || text[at] == u'\t')) ++at;
  if (at < text.size() && (text[at] == u'-' || text[at] == u'+')) ++at;
  for (; at < text.size() && text[at] >= u'0' && text[at] <= u'9'; ++at) {
    if (text[at] != u'0') return true;
  }
  return false;
}

std::int32_t number(const Text& text) {
  std::size_t at = 0;
  while (at < text.size() && (text[at] == u' ' || text[at] == u'\t')) ++at;
  bool negative = false;
  if (at < text.size() && (text[at] == u'-' || text[at] == u'+')) negative = text[at++] == u'-';
  std::int64_t value = 0;
  for (; at < text.size() && text[at] >= u'0' && text[at] <= u'9'; ++at) {
    value = value * 10 + (text[at] - u'0');
    if (value > 0x80000000LL) value = 0x80000000LL;
  }
  return static_cast<std::int32_t>(negative ? -value : value);
}

Text decimal(std::int32_t value) {
  const bool negative = value < 0;
  std::uint32_t magnitude =
      negative ? 0u - static_cast<std::uint32_t>(value) : static_cast<std::uint32_t>(value);
  Text digits;
  do {
    digits.insert(digits.begin(), static_cast<char16_t>(u'0' + magnitude % 10));
    magnitude /= 10;
  } while (magnitude != 0);
  return negative ? u"-" + digits : digits;
}

Text quoted(const Text& text) { return u"\"" + text + u"\""; }
Text boolean(bool value) { return value ? u"true" : u"false"; }

// ---- One script method ----

using Body = std::function<Text(FormBase& form, const ArgList& arguments)>;

// A method that needs `arity` arguments and a calling form; with fewer it
// does nothing and answers the empty text.
// A method of a class whose objects stand for forms (`owner` set): a call
// that brings more arguments than the method reads came from such an object
// (orv.Forms.tools.x = 40) rather than the class, and the movie put the
// object's id, the form's name, in front. The method then acts on that form
// when it is open, else on the calling form, with the arguments after the
// name.
class Method final : public ModuleMethod {
 public:
  Method(Text name, std::size_t arity, Body body, const RuntimeModule* owner)
      : name_(std::move(name)), arity_(arity), body_(std::move(body)), owner_(owner) {}
  const char16_t* invoke(FormBase* form, ArgList* arguments) override {
    if (!form || !arguments || arguments->size() < arity_) return answerNothing();
    if (owner_ && arguments->size() > arity_) {
      const ArgList own(arguments->end() - static_cast<std::ptrdiff_t>(arity_), arguments->end());
      FormBase* named = owner_->registry() ? owner_->registry()->formNamed(arguments->front())
                                           : nullptr;
      return answer(body_(named ? *named : *form, own));
    }
    return answer(body_(*form, *arguments));
  }
  Text name() const override { return name_; }

 private:
  Text name_;
  std::size_t arity_;
  Body body_;
  const RuntimeModule* owner_;
};

struct MethodSpec {
  const char16_t* name;
  std::size_t arity;
  Body body;
};

// Whether the movie has objects of the class that stand for forms, whose
// calls carry the form's name first.
enum class Objects { kNone, kForms };

class UiModule final : public RuntimeModule {
 public:
  UiModule(const char16_t* className, std::initializer_list<MethodSpec> methods,
           Objects objects = Objects::kNone)
      : RuntimeModule(u"orv", u"1.0.0", className), specs_(methods), objects_(objects) {}
  bool initialise() override {
    releaseMethods();
    for (const MethodSpec& spec : specs_) {
      addMethod(std::make_unique<Method>(spec.name, spec.arity, spec.body,
                                         objects_ == Objects::kForms ? this : nullptr));
    }
    return true;
  }
  void tick() override {}

 private:
  std::vector<MethodSpec> specs_;
  Objects objects_;
};

// ---- Shorthands for bodies that only call the form ----

template <typename Call>
Body act(Call call) {
  return [call](FormBase& form, const ArgList& a) {
    call(form, a);
    return Text();
  };
}

// ---- The classes ----

std::unique_ptr<RuntimeModule> mainMenu() {
  return std::make_unique<UiModule>(
      u"orv.Menu.Main",
      std::initializer_list<MethodSpec>{
          {u"addMenu", 1, act([](FormBase& f, const ArgList& a) { f.addMainMenu(a[0]); })},
          {u"removeMenu", 1, act([](FormBase& f, const ArgList& a) { f.removeMainMenu(a[0]); })},
          {u"addItem", 2,
           act([](FormBase& f, const ArgList& a) { f.addMainMenuItem(a[0], a[1]); })},
          {u"addSeparator", 1,
           act([](FormBase& f, const ArgList& a) { f.addMainMenuSeparator(a[0]); })},
          {u"removeItem", 2,
           act([](FormBase& f, const ArgList& a) { f.removeMainMenuItem(a[0], a[1]); })},
          {u"setChecked", 3, act([](FormBase& f, const ArgList& a) {
             f.setMainMenuItemChecked(a[0], a[1], flag(a[2]));
           })},
          {u"setEnabled", 3, act([](FormBase& f, const ArgList& a) {
             f.setMainMenuItemEnabled(a[0], a[1], flag(a[2]));
           })},
          {u"setVisible", 3, act([](FormBase& f, const ArgList& a) {
             f.setMainMenuItemVisible(a[0], a[1], flag(a[2]));
           })},
          {u"setmenuType", 1, act([](FormBase& f, const ArgList& a) { f.setMainMenuMode(a[0]); })},
      });
}

std::unique_ptr<RuntimeModule> contextMenu() {
  return std::make_unique<UiModule>(
      u"orv.Menu.Context",
      std::initializer_list<MethodSpec>{
          {u"addItem", 1, act([](FormBase& f, const ArgList& a) { f.addContextMenuItem(a[0]); })},
          {u"addSeparator", 0,
           act([](FormBase& f, const ArgList&) { f.addContextMenuSeparator(); })},
          {u"removeItem", 1,
           act([](FormBase& f, const ArgList& a) { f.removeContextMenuItem(a[0]); })},
          {u"setChecked", 2, act([](FormBase& f, const ArgList& a) {
             f.setContextMenuItemChecked(a[0], flag(a[1]));
           })},
          {u"setEnabled", 2, act([](FormBase& f, const ArgList& a) {
             f.setContextMenuItemEnabled(a[0], flag(a[1]));
           })},
          {u"setVisible", 2, act([](FormBase& f, const ArgList& a) {
             f.setContextMenuItemVisible(a[0], flag(a[1]));
           })},
          {u"enable", 0, act([](FormBase& f, const ArgList&) { f.enableContextMenu(); })},
          {u"disable", 0, act([](FormBase& f, const ArgList&) { f.disableContextMenu(); })},
          {u"setmenuType", 1,
           act([](FormBase& f, const ArgList& a) { f.setContextMenuMode(a[0]); })},
      });
}

std::unique_ptr<RuntimeModule> trayMenu() {
  return std::make_unique<UiModule>(
      u"orv.Menu.Tray",
      std::initializer_list<MethodSpec>{
          {u"addItem", 1, act([](FormBase& f, const ArgList& a) { f.addTrayMenuItem(a[0]); })},
          {u"addSeparator", 0, act([](FormBase& f, const ArgList&) { f.addTrayMenuSeparator(); })},
          {u"removeItem", 1,
           act([](FormBase& f, const ArgList& a) { f.removeTrayMenuItem(a[0]); })},
          {u"setChecked", 2,
           act([](FormBase& f, const ArgList& a) { f.setTrayMenuItemChecked(a[0], flag(a[1])); })},
          {u"setEnabled", 2,
           act([](FormBase& f, const ArgList& a) { f.setTrayMenuItemEnabled(a[0], flag(a[1])); })},
          {u"setVisible", 2,
           act([](FormBase& f, const ArgList& a) { f.setTrayMenuItemVisible(a[0], flag(a[1])); })},
          {u"setmenuType", 1, act([](FormBase& f, const ArgList& a) { f.setTrayMenuMode(a[0]); })},
          {u"seticonHint", 1, act([](FormBase& f, const ArgList& a) { f.setTrayTooltip(a[0]); })},
          {u"showIcon", 0, act([](FormBase& f, const ArgList&) { f.showTrayIcon(); })},
          {u"hideIcon", 0, act([](FormBase& f, const ArgList&) { f.removeTrayIcon(); })},
          {u"setIcon", 1, act([](FormBase& f, const ArgList& a) { f.setTrayIcon(a[0]); })},
          // showBalloon(title, text, icon, timeout, onClick): the last two
          // may be left out (no timeout given: 10 seconds; no function).
          {u"showBalloon", 3, act([](FormBase& f, const ArgList& a) {
             const std::int32_t timeout = a.size() > 3 ? number(a[3]) : 10000;
             f.showBalloon(a[0], a[1], a[2], timeout, a.size() > 4 ? a[4] : Text());
           })},
      });
}

// What the form interface cannot read back is answered from what this
// library last wrote, per form.
struct FormMemory {
  Text alpha;
  Text baseUrl;
  Text bgColor;
};

std::unique_ptr<RuntimeModule> forms() {
  auto memory = std::make_shared<std::vector<std::pair<std::int32_t, FormMemory>>>();
  auto remembered = [memory](FormBase& form) -> FormMemory& {
    const std::int32_t id = form.getId();
    for (auto& [formId, kept] : *memory) {
      if (formId == id) return kept;
    }
    memory->emplace_back(id, FormMemory{});
    return memory->back().second;
  };
  return std::make_unique<UiModule>(
      u"orv.Forms",
      std::initializer_list<MethodSpec>{
          // The declared properties, through "get" and "set" + name.
          {u"gettitle", 0, [](FormBase& f, const ArgList&) { return quoted(f.getTitle()); }},
          {u"settitle", 1, act([](FormBase& f, const ArgList& a) { f.setTitle(a[0]); })},
          {u"settitleUnicode", 1,
           act([](FormBase& f, const ArgList& a) { f.setTitleUnicode(a[0]); })},
          {u"getalpha", 0,
           [remembered](FormBase& f, const ArgList&) { return remembered(f).alpha; }},
          {u"setalpha", 1, act([remembered](FormBase& f, const ArgList& a) {
             remembered(f).alpha = decimal(number(a[0]));
             f.setAlpha(a[0]);
           })},
          {u"getbaseURL", 0,
           [remembered](FormBase& f, const ArgList&) { return quoted(remembered(f).baseUrl); }},
          {u"setbaseURL", 1, act([remembered](FormBase& f, const ArgList& a) {
             remembered(f).baseUrl = a[0];
             f.setBase(a[0]);
           })},
          {u"getbgColor", 0,
           [remembered](FormBase& f, const ArgList&) { return quoted(remembered(f).bgColor); }},
          {u"setbgColor", 1, act([remembered](FormBase& f, const ArgList& a) {
             remembered(f).bgColor = a[0];
             f.setBgColor(a[0]);
           })},
          {u"getisCreated", 0, [](FormBase& f, const ArgList&) { return boolean(f.getWindow()); }},
          {u"getwindowState", 0,
           [](FormBase& f, const ArgList&) { return quoted(f.getWindowState()); }},
          {u"setwindowState", 1, act([](FormBase& f, const ArgList& a) {
             if (a[0] == u"max") f.maximize();
             if (a[0] == u"min") f.minimize();
             if (a[0] == u"nor") f.restore();
           })},
          {u"getx", 0, [](FormBase& f, const ArgList&) { return decimal(f.getX()); }},
          {u"setx", 1, act([](FormBase& f, const ArgList& a) { f.setX(a[0]); })},
          {u"gety", 0, [](FormBase& f, const ArgList&) { return decimal(f.getY()); }},
          {u"sety", 1, act([](FormBase& f, const ArgList& a) { f.setY(a[0]); })},
          {u"getwidth", 0, [](FormBase& f, const ArgList&) { return decimal(f.getWidth()); }},
          {u"setwidth", 1, act([](FormBase& f, const ArgList& a) { f.setWidth(a[0]); })},
          {u"getheight", 0, [](FormBase& f, const ArgList&) { return decimal(f.getHeight()); }},
          {u"setheight", 1, act([](FormBase& f, const ArgList& a) { f.setHeight(a[0]); })},
          {u"getvisible", 0, [](FormBase& f, const ArgList&) { return boolean(f.isVisible()); }},
          {u"setvisible", 1, act([](FormBase& f, const ArgList& a) { f.setVisible(a[0]); })},
          {u"setstyle", 1, act([](FormBase& f, const ArgList& a) { f.setStyle(a[0]); })},
          {u"setshowMaxBtn", 1,
           act([](FormBase& f, const ArgList& a) { f.setMaximizeBox(flag(a[0])); })},
          {u"setshowMinBtn", 1,
           act([](FormBase& f, const ArgList& a) { f.setMinimizeBox(flag(a[0])); })},
          {u"setshowSysBtn", 1,
           act([](FormBase& f, const ArgList& a) { f.setSystemMenu(flag(a[0])); })},
          {u"setleftMouseBtn", 1, act([](FormBase& f, const ArgList& a) {
             // The left button drags the form, or reaches only the movie.
             if (flag(a[0])) {
               f.enableDrag();
             } else {
               f.disableDrag();
             }
           })},

          // Methods.
          {u"show", 0, act([](FormBase& f, const ArgList&) { f.show(); })},
          {u"hide", 0, act([](FormBase& f, const ArgList&) { f.hide(); })},
          {u"close", 0, act([](FormBase& f, const ArgList&) { f.close(); })},
          {u"maximize", 0, act([](FormBase& f, const ArgList&) { f.maximize(); })},
          {u"minimize", 0, act([](FormBase& f, const ArgList&) { f.minimize(); })},
          {u"restore", 0, act([](FormBase& f, const ArgList&) { f.restore(); })},
          {u"focus", 0, act([](FormBase& f, const ArgList&) { f.setFocus(); })},
          {u"shake", 1, act([](FormBase& f, const ArgList& a) { f.shake(a[0]); })},
          {u"showModal", 0, [](FormBase& f, const ArgList&) { return quoted(f.showModal()); }},
          {u"enableFileDrop", 0, act([](FormBase& f, const ArgList&) { f.enableFileDrop(); })},
          {u"disableFileDrop", 0, act([](FormBase& f, const ArgList&) { f.disableFileDrop(); })},
          {u"setSizeLimits", 4,
           act([](FormBase& f, const ArgList& a) { f.setSizeLimits(a[0], a[1], a[2], a[3]); })},
          {u"showStatusBar", 0, act([](FormBase& f, const ArgList&) { f.showStatusBar(); })},
          {u"setStatusText", 1, act([](FormBase& f, const ArgList& a) { f.setStatusText(a[0]); })},
          {u"hideCaption", 0,
           act([](FormBase& f, const ArgList&) { f.setCaptionHidden(u"true"); })},
          {u"showCaption", 0,
           act([](FormBase& f, const ArgList&) { f.setCaptionHidden(u"false"); })},
          {u"enableDrag", 0, act([](FormBase& f, const ArgList&) { f.enableDrag(); })},
          {u"disableDrag", 0, act([](FormBase& f, const ArgList&) { f.disableDrag(); })},
          {u"setDragMode", 1, act([](FormBase& f, const ArgList& a) { f.setDragMode(a[0]); })},
          {u"setShape", 1, act([](FormBase& f, const ArgList& a) { f.setShape(a[0]); })},
          {u"setShapeAt", 3,
           act([](FormBase& f, const ArgList& a) { f.setShapeAt(a[0], a[1], a[2]); })},
          {u"removeShape", 0, act([](FormBase& f, const ArgList&) { f.removeShape(); })},
          {u"enableExitHandler", 0,
           act([](FormBase& f, const ArgList&) { f.enableExitHandler(); })},
          {u"gotoFrame", 1, act([](FormBase& f, const ArgList& a) { f.gotoFrame(a[0]); })},
          {u"gotoLabel", 1, act([](FormBase& f, const ArgList& a) { f.gotoLabel(a[0]); })},
          {u"setScaleMode", 1,
           [](FormBase& f, const ArgList& a) { return boolean(f.setScaleMode(number(a[0]))); }},
          {u"setAlignMode", 1,
           [](FormBase& f, const ArgList& a) { return boolean(f.setAlignMode(number(a[0]))); }},
          {u"loadMovie", 2,
           [](FormBase& f, const ArgList& a) { return boolean(f.loadMovie(number(a[0]), a[1])); }},
          {u"setVariable", 2,
           [](FormBase& f, const ArgList& a) { return boolean(f.setVariableChecked(a[0], a[1])); }},
          {u"getVariable", 1,
           [](FormBase& f, const ArgList& a) { return quoted(f.getVariable(a[0])); }},
      },
      Objects::kForms);
}

}  // namespace

std::vector<std::unique_ptr<RuntimeModule>> makeUiModules() {
  std::vector<std::unique_ptr<RuntimeModule>> modules;
  modules.push_back(mainMenu());
  modules.push_back(contextMenu());
  modules.push_back(trayMenu());
  modules.push_back(forms());
  for (auto& module : modules) module->initialise();
  return modules;
}

}  // namespace orv::ui
