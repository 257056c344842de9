/*
 * Gives form tests an application to live in: it owns the forms, hands out their ids and keeps
 * them in a registry, while the player host writes down what they ask for. open adds a form,
 * messages then drive it, and handlerCalls and handlerArguments read the movie calls back out of
 * the host's recorded lines.
 */
#include "TestApplication.h"

#include "util/system/SystemHelper.h"
#include "util/text/WideCast.h"

namespace orv::test {
namespace {

// A recorded handler call is this prefix, the handler's name, and then the separator before each
// argument.
constexpr std::string_view kCallPrefix = "setVariable orv.__callFunction=";
constexpr std::string_view kCallSeparator = "!}}v{}!";

}  // namespace

TestApplication::TestApplication() {
  // A window class can be registered only once under its name in a process, so the static does it
  // for the first application alone.
  static const bool registered = Form::registerWindowClass(GetModuleHandleW(nullptr));
  (void)registered;
  // Process id and serial together keep the folders apart, both between test processes and between
  // applications in one process.
  static int serial = 0;
  folder = SystemHelper::instance().tempPath() + u"orvforms" +
           std::u16string(text::fromWide(std::to_wstring(GetCurrentProcessId()).c_str())) + u"_" +
           std::u16string(text::fromWide(std::to_wstring(++serial).c_str()));
  CreateDirectoryW(text::wide(folder), nullptr);
  applicationMenus.create();
}

TestApplication::~TestApplication() {
  // Later forms first, as their windows are owned by the main form's.
  while (!forms.empty()) forms.pop_back();
  SystemHelper::instance().deleteTree(folder);
}

Form* TestApplication::open(FormDefinition& definition) {
  // Looked up before the new form is listed, so the first form finds no main form and gets no
  // owner window.
  Form* main = mainForm();
  const std::int32_t id = takeNextFormId();
  auto form = std::make_unique<Form>(
      *this, id, main ? static_cast<HWND>(main->getWindow()) : nullptr, GetModuleHandleW(nullptr));
  Form& created = *form;
  forms.push_back(std::move(form));
  // Registered before create runs, so the form can already be found by its id during creation.
  registryOfForms.addForm(id, &created.link());
  return created.create(GetModuleHandleW(nullptr), definition, folder) ? &created : nullptr;
}

Form* TestApplication::mainForm() {
  for (const auto& form : forms)
    if (form->getId() == 0) return form.get();
  return nullptr;
}

// Hands ownership to the caller: the pointer is moved out before its slot is erased, so the form
// survives. Null when the form is not listed.
std::unique_ptr<Form> TestApplication::takeBackForm(Form& form) {
  for (auto it = forms.begin(); it != forms.end(); ++it) {
    if (it->get() != &form) continue;
    std::unique_ptr<Form> taken = std::move(*it);
    forms.erase(it);
    return taken;
  }
  return nullptr;
}

// For example, "setVariable orv.__callFunction=onFormResize!}}v{}!form" yields "onFormResize".
// Generic event dispatches use the same route and are left out.
std::vector<std::string> TestApplication::handlerCalls() const {
  std::vector<std::string> calls;
  for (const std::string& line : host.requests) {
    if (line.rfind(kCallPrefix, 0) != 0) continue;
    const std::string call = line.substr(kCallPrefix.size());
    const std::string name = call.substr(0, call.find(kCallSeparator));
    if (name != "orv.__dispatchEvent") calls.push_back(name);
  }
  return calls;
}

std::vector<std::string> TestApplication::handlerArguments(const std::string& handler) const {
  std::vector<std::string> arguments;
  // Ending the match with the separator keeps "onForm" from matching "onFormResize". Later
  // separators stay in the returned text.
  const std::string start = std::string(kCallPrefix) + handler + std::string(kCallSeparator);
  for (const std::string& line : host.requests)
    if (line.rfind(start, 0) == 0) arguments.push_back(line.substr(start.size()));
  return arguments;
}

FormDefinition plainDefinition(int movieVersion) {
  FormDefinition definition;
  definition.name = u"form";
  definition.title = u"Test form";
  definition.x = 50;
  definition.y = 60;
  definition.width = 300;
  definition.height = 200;
  definition.windowStyle = 0;
  definition.noCaption = false;
  definition.systemMenu = true;
  definition.visible = true;
  definition.alpha = 255;
  definition.escapeKey = true;
  definition.altF4 = true;
  definition.leftButtonMode = Form::kSendButton;
  definition.middleButtonMode = Form::kSendButton;
  definition.rightButtonMode = Form::kSendButton;
  definition.setMovie(
      Bytes{'F', 'W', 'S', static_cast<std::uint8_t>(movieVersion), 12, 0, 0, 0, 0x78, 0, 5, 0});
  return definition;
}

void pumpFor(DWORD milliseconds) {
  // The condition never holds, so messages are served until the time is up.
  pumpUntil([] { return false; }, milliseconds);
}

HWND windowOf(Form& form) { return static_cast<HWND>(form.getWindow()); }
HWND playerOf(Form& form) { return static_cast<HWND>(form.getPlayerWindow()); }

RECT windowRect(HWND window) {
  RECT rect = {};
  GetWindowRect(window, &rect);
  return rect;
}

}  // namespace orv::test
