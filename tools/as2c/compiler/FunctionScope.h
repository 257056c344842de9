#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "tools/as2c/syntax/Ast.h"

namespace orv::as2c {

// What a function body declares and uses, worked out before its code is
// generated, so locals can live in registers where that is safe.
struct FunctionScope {
  std::set<std::string> declared;  // parameters, vars, function declarations, catch names
  std::set<std::string> usedByInnerFunctions;  // every name an inner function mentions
  bool usesThis = false;
  bool usesArguments = false;
  bool usesSuper = false;
  bool usesRoot = false;
  bool usesParent = false;
  bool usesGlobal = false;
  // `with`, eval() or set() can reach any local by name, so none may move to a register.
  bool dynamicNames = false;
  // Assignments and for..in loops may need scratch registers.
  bool needsTemporaries = false;

  // Registers given to names (1-based; 0 is left to the player).
  std::map<std::string, std::uint8_t> registers;
  std::uint8_t thisRegister = 0, argumentsRegister = 0, superRegister = 0;
  std::uint8_t rootRegister = 0, parentRegister = 0, globalRegister = 0;
  int nextFreeRegister = 1;

  bool isLocal(const std::string& name) const { return declared.count(name) != 0; }
};

// Analyses a function body (parameters included). With `useRegisters` off
// (older SWF versions, the main timeline) nothing is assigned to registers.
FunctionScope analyseFunction(const ast::Function& function, bool useRegisters,
                              bool forceThis, bool forceSuper);

// The names a frame script declares at its top level, for the same lookups.
FunctionScope analyseScript(const ast::StatementList& body);

}  // namespace orv::as2c
