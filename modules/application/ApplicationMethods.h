#pragma once

#include <orv/ModuleMethod.h>

#include <memory>
#include <vector>

namespace orv {

class ApplicationServices;
class FullScreenSwitch;

namespace application {

// The 35 methods of orv.Application in the order of the script class.
std::vector<std::unique_ptr<ModuleMethod>> makeMethods(ApplicationServices& app,
                                                       FullScreenSwitch& fullScreen);

}  // namespace application
}  // namespace orv
