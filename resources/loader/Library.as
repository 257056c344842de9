// The library object and its plain members.

if (_global.orv == undefined) {
  _global.orv = new Object();
  orv.formid = "!}id}!";
  orv.__OS = String(System.capabilities.os).substr(0, 3);
  orv.SYNC = {async: false};
  orv.ASYNC = {async: true};
  orv.__cmdcounter = 0;
  orv.__hasEI = false;
  orv.__tempPath = "";
  orv.dispatchQueue = [];
}

// The markup of the declaration and the form list, and the separator of
// host-to-movie calls.
orv.__FIELD = "<{v}>";
orv.__ENTRY = "<{!v!}>";
orv.__HEADER = "<{!!v!!}>";
orv.__CLASS = "<{!v!!}>";
orv.__CALL_SEPARATOR = "!}}v{}!";

// Every occurrence of `from` in `text` replaced by `to`.
orv.__replace = function(text, from, to) {
  return String(text).split(from).join(to);
};

// Start-up: handshake, declaration, form list, then the real movie.
orv.__startUp = function(ownUrl) {
  var reply = String(flash.external.ExternalInterface.call("orv.hasEI", "null"));
  orv.__hasEI = !(reply == "undefined" || reply == "null");
  if (orv.__hasEI && orv.__OS != "Mac") orv.__OS = "Win";

  orv.__initialise(orv.initialise(orv.SYNC));
  orv.__initialiseForms(orv.initforms(orv.SYNC));

  orv.__tempPath = "file://" + unescape(orv.__replace(String(ownUrl).substr(7), "/", "\\"));
  if (orv.__has(orv, "Application") && orv.__has(orv.Application, "path")) {
    var folder = orv.__tempPath.substr(0, orv.__tempPath.lastIndexOf("\\") + 1);
    loadMovieNum(folder + "~swd" + (parseInt(orv.formid, 10) + 1) + ".dat", 0);
  }
};

// Whether the object itself has the member, without asking __resolve (which
// would turn any missing name into a host command).
orv.__has = function(object, name) {
  return object != undefined && object.hasOwnProperty(name);
};
