// Calls from the host: it sets orv.__callFunction to the function's name and
// its arguments, joined by "!}}v{}!". Reading the property gives nothing.

orv.__runHostCall = function(text) {
  var args = String(text).split(orv.__CALL_SEPARATOR);
  var name = args.shift();
  var self;
  var callee;
  var lastDot = name.lastIndexOf(".");
  if (lastDot >= 0) {
    self = orv.__lookupPath(name.substring(0, lastDot));
    callee = self == undefined ? undefined : orv.__member(self, name.substr(lastDot + 1));
  } else if (typeof _level0[name] == "function") {
    self = _level0;
    callee = _level0[name];
  } else if (typeof _global[name] == "function") {
    self = _global;
    callee = _global[name];
  }
  if (typeof callee == "function") callee.apply(self, args);
};

// The object a dotted path names, starting at level 0 and then at the
// global object; undefined when any step is missing.
orv.__lookupPath = function(path) {
  var names = path.split(".");
  var object = names[0] == "_root" || names[0] == "_level0" ? _level0
             : names[0] == "_global" ? _global
             : _level0[names[0]] != undefined ? _level0[names[0]] : _global[names[0]];
  for (var i = 1; i < names.length && object != undefined; i++)
    object = orv.__member(object, names[i]);
  return object;
};

// A member of an object. On the class tree only members it really has count:
// its __resolve would make a host command of any other name.
orv.__member = function(object, name) {
  if (!orv.__has(object, "__object") && !orv.__has(object, "__isInstance")) return object[name];
  for (var o = object; o != undefined; o = o.__proto__) {
    if (o.hasOwnProperty(name)) return object[name];
  }
  return undefined;
};

orv.addProperty("__callFunction", function() { return undefined; }, orv.__runHostCall);
