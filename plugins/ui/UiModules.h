#pragma once

#include <orv/RuntimeModule.h>

#include <memory>
#include <vector>

// The standard UI library: the script classes orv.Menu.Main,
// orv.Menu.Context, orv.Menu.Tray and orv.Forms, each a thin layer over the
// calling form's interface. Built from the public headers alone.
namespace orv::ui {

// The four modules, made and initialised; the caller owns them.
std::vector<std::unique_ptr<RuntimeModule>> makeUiModules();

}  // namespace orv::ui
