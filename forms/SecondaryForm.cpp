/*
 * Creates further forms at run time from a name, a style word, a movie file and a rectangle.
 * secondaryDefinition() combines these with fixed settings, and createSecondaryForm() loads the
 * movie into that definition, hands the form to the application and the registry, and then creates
 * the window. A failure at the last step takes the form out of both again.
 */
#include "forms/SecondaryForm.h"

#include <memory>

#include "bridge/ModuleRegistry.h"
#include "forms/Form.h"
#include "forms/StyleWords.h"
#include "project/FormDefinition.h"

namespace orv {
namespace {

FormDefinition secondaryDefinition(const std::u16string& name, const std::u16string& styleWord,
                                   std::int32_t x, std::int32_t y, std::int32_t width,
                                   std::int32_t height) {
  FormDefinition definition;
  definition.name = name;
  definition.x = x;
  definition.y = y;
  definition.width = width;
  definition.height = height;
  definition.centred = false;
  definition.positionUnit = 0;
  definition.sizeUnit = 0;
  // A style word that is not known leaves windowStyle and formType at the defaults of
  // FormDefinition.
  if (const auto style = words::secondaryStyle(styleWord)) {
    definition.windowStyle = style->windowStyle;
    if (style->transparent) definition.formType = 3;
  }
  definition.noCaption = false;
  definition.maximizeBox = true;
  definition.minimizeBox = true;
  definition.systemMenu = true;
  definition.initialState = 0;
  definition.scaleToWindow = true;
  definition.keepAspectRatio = false;
  definition.visible = true;
  definition.topmost = false;
  definition.alpha = 255;
  definition.fadeInterval = 0;
  definition.fadeIn = 0;
  definition.fadeOut = 0;
  definition.escapeKey = false;
  definition.altF4 = true;
  return definition;
}

}  // namespace

bool createSecondaryForm(FormApplication& application, const std::u16string& name,
                         const std::u16string& styleWord, const std::u16string& sourcePath,
                         std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height) {
  ModuleRegistry& registry = application.registry();
  // Names must be unique among the registered forms; a duplicate is refused before a form id is
  // taken.
  if (registry.formByName(name)) return false;

  Form* mainForm = application.mainForm();
  HWND owner = mainForm ? static_cast<HWND>(mainForm->getWindow()) : nullptr;
  const std::int32_t id = application.takeNextFormId();
  auto form = std::make_unique<Form>(application, id, owner,
                                     static_cast<HINSTANCE>(application.instance()));

  FormDefinition definition = secondaryDefinition(name, styleWord, x, y, width, height);
  // The movie is loaded before the form is handed over, so on failure the unique_ptr destroys the
  // form and nothing has to be undone.
  if (!definition.loadMovieFile(sourcePath)) return false;

  // The reference is taken before the move, which empties the pointer but leaves the object where
  // it is.
  Form& created = *form;
  application.appendForm(std::move(form));
  registry.addForm(id, &created.link());
  if (!created.create(static_cast<HINSTANCE>(application.instance()), definition,
                      application.temporaryFolder())) {
    // The registry was given the address of the form's link, so its entry goes before the
    // application gives up the form.
    registry.removeForm(id);
    application.takeBackForm(created);
    return false;
  }
  return true;
}

}  // namespace orv
