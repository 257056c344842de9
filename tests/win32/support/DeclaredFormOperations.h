#pragma once

// The operations of FormBase as its header declares them, in order, read
// from the header that FORM_BASE_HEADER names (the destructor left out).
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace orv::test_support {

inline std::vector<std::string> declaredFormOperations() {
  std::ifstream header(FORM_BASE_HEADER);
  std::stringstream text;
  text << header.rdbuf();
  const std::string source = text.str();
  const std::regex declaration(R"(virtual\s+[^;]*?(~?\w+)\s*\()");
  std::vector<std::string> names;
  for (auto match = std::sregex_iterator(source.begin(), source.end(), declaration);
       match != std::sregex_iterator(); ++match) {
    const std::string name = (*match)[1];
    if (name != "~FormBase") names.push_back(name);
  }
  return names;
}

}  // namespace orv::test_support
