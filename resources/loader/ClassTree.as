// The script classes, built from the host's declaration: one object per
// class path below orv, a constructor for each path element written with
// "@", and the declared properties on them.

// Makes `node` a member of the tree: its name, its parent, the event
// machinery, and __resolve, through which every name it lacks becomes a
// host command.
orv.__makeNode = function(node, name, parent) {
  node.__object = name;
  node.__parent = parent;
  node.__isInstance = false;
  node.__listeners = new Object();
  node.__values = new Object();
  node.__arguments = new Object();
  node.__resolve = orv.__resolveCommand;
  node.addEventListener = orv.addEventListener;
  node.removeEventListener = orv.removeEventListener;
  node.dispatchEvent = orv.dispatchEvent;
  ASSetPropFlags(node, "__object,__parent,__isInstance,__listeners,__values,__arguments,__resolve," +
                        "addEventListener,removeEventListener,dispatchEvent", 1);
  return node;
};

// __resolve of every node: the name as a host command on the node. A form
// that orv.Forms does not know yet may have been opened since the form list
// came: the list is fetched again first.
orv.__resolveCommand = function(name) {
  if (orv.__has(orv, "Forms") && this == orv.Forms) {
    orv.__initialiseForms(orv.initforms(orv.SYNC));
    if (orv.__has(orv.Forms, name)) return orv.Forms[name];
  }
  return orv.__commandFunction(name);
};

orv.__commandFunction = function(method) {
  return function() {
    return orv.__invoke(this, method, arguments);
  };
};

// Splits the declaration into class entries and builds each.
orv.__initialise = function(declaration) {
  var entries = String(declaration).split(orv.__CLASS);
  for (var i = 0; i < entries.length; i++) {
    if (entries[i] != "") orv.__initialiseObject(entries[i]);
  }
};

// One class entry: its path, then its properties.
orv.__initialiseObject = function(entry) {
  var header = entry.indexOf(orv.__HEADER);
  var path = header < 0 ? entry : entry.substring(0, header);
  var node = orv.__createObject(path);
  if (header < 0) return;
  var properties = entry.substring(header + orv.__HEADER.length).split(orv.__ENTRY);
  for (var i = 0; i < properties.length; i++) {
    if (properties[i] != "") orv.__createProperty(node, properties[i].split(orv.__FIELD));
  }
};

// The objects of a dotted class path, created below orv when missing; an
// element beginning with "@" becomes a constructor.
orv.__createObject = function(path) {
  var node = orv;
  var names = String(path).split(".");
  for (var i = 0; i < names.length; i++) {
    var name = names[i];
    var isConstructor = name.charAt(0) == "@";
    if (isConstructor) name = name.substr(1);
    if (!orv.__has(node, name)) {
      node[name] = isConstructor ? orv.__makeConstructor(name, node)
                                 : orv.__makeNode(new Object(), name, node);
    }
    node = node[name];
  }
  return node;
};

// A constructor class: `new orv.X(...)` makes an instance whose calls go to
// the host under the class's path with the instance id first.
orv.__makeConstructor = function(name, parent) {
  var constructor = function() {
    orv.__initialiseInstance(this, constructor, arguments);
  };
  orv.__makeNode(constructor, name, parent);
  constructor.__params = [];
  constructor.__instances = [];
  constructor.prototype.__resolve = orv.__resolveCommand;
  constructor.prototype.addEventListener = orv.addEventListener;
  constructor.prototype.removeEventListener = orv.removeEventListener;
  constructor.prototype.dispatchEvent = orv.dispatchEvent;
  ASSetPropFlags(constructor, "__params,__instances", 1);
  ASSetPropFlags(constructor.prototype, null, 1);
  return constructor;
};

// A new instance keeps its constructor arguments under the class's
// parameter names. Form objects are made by the library from the form list
// and their id is the form's name; other instances are announced to the
// host with "<class>.create", whose reply is their id.
orv.__initialiseInstance = function(instance, constructor, callArguments) {
  instance.__class = constructor;
  instance.__isInstance = true;
  instance.__listeners = new Object();
  instance.__values = new Object();
  instance.__arguments = new Object();
  for (var i = 0; i < constructor.__params.length && i < callArguments.length; i++)
    instance.__arguments[constructor.__params[i]] = callArguments[i];
  if (constructor == orv.Forms) {
    instance.___id = callArguments[0];
    instance.__loaded = true;
  } else {
    var args = ["-1"];
    for (var j = 0; j < callArguments.length; j++) args.push(callArguments[j]);
    var id = parseInt(String(orv.__send(orv.__pathOf(constructor) + ".create", args)), 10);
    instance.___id = isNaN(id) ? -1 : id;
    instance.__loaded = instance.___id > -1;
  }
  ASSetPropFlags(instance, "__class,__isInstance,__listeners,__values,__arguments,___id,__loaded", 1);
  constructor.__instances.push(instance);
};

// One property entry: name, type, access word and value. Constructor
// classes carry their properties on the prototype, for their instances.
orv.__createProperty = function(node, fields) {
  var name = fields[0];
  var type = fields[1];
  var access = fields[2];
  var holder = orv.__has(node, "__params") ? node.prototype : node;
  if (access.charAt(0) == "@") {
    node.__params.push(name);
    access = access.substr(1);
  }
  if (access == "ppsv") {
    holder[name] = orv.__declaredValue(type, fields[3]);
    ASSetPropFlags(holder, [name], 4);
    return;
  }
  var reads = access == "get" || access == "getset";
  var writes = access == "set" || access == "getset";
  if (!reads && !writes) return;
  holder.addProperty(name, reads ? orv.__propertyReader(name) : orv.__lastWritten(name),
                     writes ? orv.__propertyWriter(name) : null);
};

// A value from the declaration: numbers and booleans by their type, strings
// with the host's doubled backslashes made single.
orv.__declaredValue = function(type, text) {
  var value = text == undefined ? "" : String(text);
  if (type == "integer" || type == "number") return Number(value);
  if (type == "boolean") return value == "true";
  return orv.__replace(value, "\\\\", "\\");
};

orv.__propertyReader = function(name) {
  return function() {
    return orv.__invoke(this, "get" + name, []);
  };
};

orv.__propertyWriter = function(name) {
  return function(value) {
    this.__values[name] = orv.__invoke(this, "set" + name, [value]);
  };
};

// Reading a write-only property: the decoded reply of the last write, or the
// constructor argument while it has not been written.
orv.__lastWritten = function(name) {
  return function() {
    if (orv.__has(this.__values, name)) return this.__values[name];
    if (orv.__has(this.__arguments, name))
      return this.__arguments[name];
    return undefined;
  };
};

// The form list: one form object per open form in orv.Forms, and
// orv.Forms.thisForm for the form this movie plays in. Forms already known
// keep their objects (and with them their listeners).
orv.__initialiseForms = function(list) {
  if (!orv.__has(orv, "Forms")) return;
  var entries = String(list).split(orv.__CLASS);
  for (var i = 0; i < entries.length; i++) {
    if (entries[i] != "") orv.__initialiseForm(entries[i]);
  }
};

orv.__initialiseForm = function(entry) {
  var fields = entry.split(orv.__ENTRY);
  var name = fields[0];
  if (!orv.__has(orv.Forms, name)) orv.Forms[name] = new orv.Forms(name, fields[1]);
  if (fields[2] == "thisForm") orv.Forms.thisForm = orv.Forms[name];
};
