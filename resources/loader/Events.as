// Events from the host, and listeners on every object of the class tree.

// Reached through orv.__callFunction with the pieces of the host's event
// text: the event name, the class below orv that raises it, an instance id
// (empty for class events) and the fields "name<{v}>value", joined by
// "<{!v!}>". Array values ("[...]") are decoded.
orv.__dispatchEvent = function(eventName, className, instanceId, fields) {
  var target = orv.__lookupPath("orv." + className);
  if (target == undefined) return;
  if (instanceId != undefined && instanceId != "" && orv.__has(target, "__instances")) {
    for (var i = 0; i < target.__instances.length; i++) {
      if (String(target.__instances[i].___id) == String(instanceId)) {
        target = target.__instances[i];
        break;
      }
    }
  }
  var event = new Object();
  event.type = eventName;
  if (fields != undefined && fields != "") {
    var pieces = String(fields).split(orv.__ENTRY);
    for (var j = 0; j < pieces.length; j++) {
      var field = pieces[j].split(orv.__FIELD);
      var value = field[1];
      if (String(value).charAt(0) == "[") value = orv.__deserialize(value);
      event[field[0]] = value;
    }
  }
  target.dispatchEvent(event);
};

// On a tree object: its own "<type>Handler", then its own "on<Type>", then
// the listeners in the order they were added.
orv.dispatchEvent = function(event) {
  if (event.target == undefined) event.target = this;
  var type = event.type;
  var handler = type + "Handler";
  if (this.hasOwnProperty(handler) && typeof this[handler] == "function") this[handler](event);
  var onName = "on" + type.charAt(0).toUpperCase() + type.substr(1);
  if (this.hasOwnProperty(onName) && typeof this[onName] == "function") this[onName](event);
  if (!orv.__has(this.__listeners, type)) return;
  var listeners = this.__listeners[type].slice();
  for (var i = 0; i < listeners.length; i++) {
    var listener = listeners[i];
    if (typeof listener == "function") {
      listener.call(this, event);
    } else if (typeof listener[type] == "function") {
      listener[type](event);
    }
  }
};

orv.addEventListener = function(type, listener) {
  this.removeEventListener(type, listener);
  if (!orv.__has(this.__listeners, type)) this.__listeners[type] = [];
  this.__listeners[type].push(listener);
};

orv.removeEventListener = function(type, listener) {
  if (!orv.__has(this.__listeners, type)) return;
  var list = this.__listeners[type];
  for (var i = 0; i < list.length; i++) {
    if (list[i] == listener) {
      list.splice(i, 1);
      return;
    }
  }
};

// The library object is the root of the class tree.
orv.__makeNode(orv, "orv", undefined);
