// Host commands: a call on an object of the class tree with a name the object
// does not have becomes the command "<full path>.<name>".
//
// Calls on an instance (a form object of orv.Forms, or an object made with
// `new`) are named after the instance's class and carry the instance's id
// as their first argument: form.show() on the form "tools" sends
// "orv.Forms.show" with the arguments "tools".

// The full path of a node: the names from orv down, joined by ".".
orv.__pathOf = function(node) {
  var path = node.__object;
  var parent = node.__parent;
  while (parent != undefined) {
    path = parent.__object + "." + path;
    parent = parent.__parent;
  }
  return path;
};

// Runs the host command `method` on the node or instance with the arguments
// (an array or the `arguments` of a call).
orv.__invoke = function(node, method, callArguments) {
  var args = [];
  for (var i = 0; i < callArguments.length; i++) args.push(callArguments[i]);
  var command;
  if (node.__isInstance) {
    command = orv.__pathOf(node.__class) + "." + method;
    args.unshift(node.___id);
  } else {
    command = orv.__pathOf(node) + "." + method;
  }
  var reply = orv.__send(command, args);
  if (command == "orv.Application.createForm" && reply == true) {
    // Asking orv.Forms for a form it does not know fetches the form list.
    var created = orv.Forms[args[0]];
  }
  return reply;
};

// A class method (its last "." is not the fourth character) is synchronous
// unless it ends with the ASYNC marker; the library's own commands
// ("orv.initialise") only when they end with the SYNC marker.
orv.__isSynchronous = function(command, args) {
  var last = args[args.length - 1];
  if (command.lastIndexOf(".") != 3) return !(args.length > 0 && last === orv.ASYNC);
  return args.length > 0 && last === orv.SYNC;
};

// ",", the double quote and "&" in the host's escapes, in that order.
orv.__escapeArgument = function(value) {
  var text = orv.__replace(String(value), ",", "@co@");
  text = orv.__replace(text, "\"", "@dq@");
  return orv.__replace(text, "&", "@amp@");
};

// The argument block: empty for a call without arguments, otherwise the
// marker and the escaped values, each in double quotes.
orv.__argumentBlock = function(args, hadArguments) {
  if (!hadArguments) return "";
  var escaped = [];
  for (var i = 0; i < args.length; i++) escaped.push(orv.__escapeArgument(args[i]));
  return "<{vorn}>\"" + escaped.join("\",\"") + "\"";
};

// Sends one command; synchronous ones answer with the host's reply (decoded
// for class methods), the others go out as an fscommand without an answer.
orv.__send = function(command, args) {
  var hadArguments = args.length > 0;
  var last = args[args.length - 1];
  var synchronous = orv.__isSynchronous(command, args);
  if (hadArguments && (last === orv.SYNC || last === orv.ASYNC)) args.pop();
  var block = orv.__argumentBlock(args, hadArguments);
  if (!synchronous) {
    fscommand(command, block);
    return undefined;
  }
  if (!orv.__hasEI) return undefined;
  var reply = flash.external.ExternalInterface.call(command, orv.formid, block);
  if (reply == undefined) reply = "";
  if (command.lastIndexOf(".") == 3) return String(reply);
  return orv.__deserialize(String(reply));
};
