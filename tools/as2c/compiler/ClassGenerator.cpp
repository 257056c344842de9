#include "tools/as2c/compiler/CodeGenerator.h"
#include "util/text/Utf8.h"

// AS2 classes compile to the prototype pattern of the player's own tools:
//
//   if (!_global.com) _global.com = new Object();        // each package level
//   if (!_global.com.example.Foo) {
//     _global.com.example.Foo = function (...) { ... };  // the constructor
//     Foo extends Parent (the Extends action), Foo implements I (ImplementsOp)
//     Foo.prototype.method = function (...) { ... };
//     Foo.staticMember = ...;  Foo.prototype.__get__x = ...; addProperty("x", ...)
//     ASSetPropFlags(Foo.prototype, null, 1);            // members stay out of for..in
//   }
//
// The `if` keeps a class defined once even when several movies carry it.

namespace orv::as2c {

using namespace ast;
using actions::ActionCode;

namespace {

std::pair<std::string, std::string> splitLast(const std::string& fullName) {
  auto dot = fullName.rfind('.');
  if (dot == std::string::npos) return {"", fullName};
  return {fullName.substr(0, dot), fullName.substr(dot + 1)};
}

}  // namespace

// Creates each missing package object on the way to the class.
void CodeGenerator::packageObjects(const std::string& fullName) {
  std::string package = splitLast(fullName).first;
  if (package.empty()) return;
  std::size_t end = 0;
  while (end != std::string::npos) {
    end = package.find('.', end + 1);
    std::string prefix = package.substr(0, end);
    auto [parent, last] = splitLast(prefix);
    auto exists = out_.newLabel();
    classPath(prefix);
    out_.branchIfTrue(exists);
    if (parent.empty()) {
      out_.pushString("_global");
      out_.op(ActionCode::GetVariable);
    } else {
      classPath(parent);
    }
    out_.pushString(last);
    out_.pushNumber(0);
    out_.pushString("Object");
    out_.op(ActionCode::NewObject);
    out_.op(ActionCode::SetMember);
    out_.bind(exists);
  }
}

void CodeGenerator::classDefinition(const ClassInfo& info) {
  const auto& d = *info.declaration;
  if (d.isIntrinsic) return;  // describes something the player already has
  if (out_.swfVersion() < 7 && (!info.superName.empty() || !info.interfaceNames.empty())) {
    throw CompileError(d.position, "'extends' and 'implements' need SWF version 7 or later");
  }
  const NameResolver* outerNames = names_;
  names_ = info.names.get();
  Context top;
  top.temporaryLimit = 4;
  top.methodOf = &info;
  top.isStaticMethod = true;  // initial values may name static members bare
  contexts_.push_back(std::move(top));

  packageObjects(info.name);
  auto defined = out_.newLabel();
  classPath(info.name);
  out_.branchIfTrue(defined);
  classBody(info);
  out_.bind(defined);

  contexts_.pop_back();
  names_ = outerNames;
}

void CodeGenerator::classBody(const ClassInfo& info) {
  const auto& d = *info.declaration;
  auto at = d.position;
  // (no structured bindings: the lambdas below capture these)
  auto split = splitLast(info.name);
  const std::string package = split.first, simpleName = split.second;
  auto pushPackage = [&] {
    if (package.empty()) {
      out_.pushString("_global");
      out_.op(ActionCode::GetVariable);
    } else {
      classPath(package);
    }
  };

  // The constructor (an interface gets an empty function, so instanceof and
  // ImplementsOp have something to hold).
  auto constructor = acquireTemporary(at);
  pushPackage();
  out_.pushString(simpleName);
  FunctionKind kind{&info, false, true};
  if (d.constructor && !d.isInterface) {
    function(*d.constructor, "", kind);
  } else {
    Function empty;
    empty.position = d.position;
    function(empty, "", d.isInterface ? FunctionKind{} : kind);
  }
  storeTemporary(constructor);
  out_.op(ActionCode::SetMember);

  if (!info.superName.empty()) {
    pushTemporary(constructor);
    classPath(info.superName);
    out_.op(ActionCode::Extends);
  }
  if (!info.interfaceNames.empty()) {
    for (auto it = info.interfaceNames.rbegin(); it != info.interfaceNames.rend(); ++it) {
      classPath(*it);
    }
    out_.pushNumber(static_cast<double>(info.interfaceNames.size()));
    pushTemporary(constructor);
    out_.op(ActionCode::ImplementsOp);
  }
  if (d.isInterface) {
    releaseTemporary();
    return;
  }

  auto prototype = acquireTemporary(at);
  pushTemporary(constructor);
  out_.pushString("prototype");
  out_.op(ActionCode::GetMember);
  storeTemporary(prototype);
  out_.op(ActionCode::Pop);

  auto owner = [&](bool isStatic) { return isStatic ? constructor : prototype; };
  std::vector<std::pair<std::string, bool>> properties;  // name, static
  for (const auto& m : d.members) {
    FunctionKind memberKind{&info, m.isStatic, false};
    switch (m.kind) {
      case MemberKind::Variable:
        // Instance variables with a value start out on the prototype.
        if (!m.init) break;
        pushTemporary(owner(m.isStatic));
        out_.pushString(m.name);
        expression(*m.init);
        out_.op(ActionCode::SetMember);
        break;
      case MemberKind::Method:
        pushTemporary(owner(m.isStatic));
        out_.pushString(m.name);
        function(*m.function, "", memberKind);
        out_.op(ActionCode::SetMember);
        break;
      case MemberKind::Getter:
      case MemberKind::Setter: {
        bool getter = m.kind == MemberKind::Getter;
        pushTemporary(owner(m.isStatic));
        out_.pushString((getter ? "__get__" : "__set__") + m.name);
        function(*m.function, "", memberKind);
        out_.op(ActionCode::SetMember);
        std::pair<std::string, bool> key{m.name, m.isStatic};
        bool seen = false;
        for (const auto& p : properties) seen = seen || p == key;
        if (!seen) properties.push_back(key);
        break;
      }
    }
  }

  // owner.addProperty(name, owner.__get__name, owner.__set__name)
  for (const auto& property : properties) {
    const std::string& name = property.first;
    bool isStatic = property.second;
    bool hasGetter = false, hasSetter = false;
    for (const auto& m : d.members) {
      if (m.name != name || m.isStatic != isStatic) continue;
      hasGetter = hasGetter || m.kind == MemberKind::Getter;
      hasSetter = hasSetter || m.kind == MemberKind::Setter;
    }
    auto reg = owner(isStatic);
    auto accessor = [&](bool present, const std::string& prefix) {
      if (present) {
        pushTemporary(reg);
        out_.pushString(prefix + name);
        out_.op(ActionCode::GetMember);
      } else if (prefix == "__get__") {
        Function empty;  // a write-only property still needs a getter
        empty.position = d.position;
        function(empty, "", {});
      } else {
        out_.pushNull();
      }
    };
    accessor(hasSetter, "__set__");
    accessor(hasGetter, "__get__");
    out_.pushString(name);
    out_.pushNumber(3);
    pushTemporary(reg);
    out_.pushString("addProperty");
    out_.op(ActionCode::CallMethod);
    out_.op(ActionCode::Pop);
  }

  out_.pushNumber(1);
  out_.pushNull();
  pushTemporary(prototype);
  out_.pushNumber(3);
  out_.pushString("ASSetPropFlags");
  out_.op(ActionCode::CallFunction);
  out_.op(ActionCode::Pop);
  releaseTemporary();
  releaseTemporary();
}

}  // namespace orv::as2c
