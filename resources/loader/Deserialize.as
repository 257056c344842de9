// The decoder of command replies: a JSON-style value, plus "#" dates and
// "<" XML values. A malformed value decodes to undefined.
//
// A date is "#", the time in milliseconds since 1970 (UTC) and an optional
// closing "#". An XML value runs from "<" to the end of the closing tag of
// its first element; it becomes an XML object when the player has the XML
// class, and stays text otherwise.

orv.__deserialize = function(text) {
  var reader = {text: String(text), at: 0, failed: false};
  var value = orv.__readValue(reader);
  orv.__skipSpace(reader);
  if (reader.failed || reader.at < reader.text.length) return undefined;
  return value;
};

orv.__skipSpace = function(reader) {
  while (reader.at < reader.text.length) {
    var c = reader.text.charAt(reader.at);
    if (c != " " && c != "\t" && c != "\r" && c != "\n") break;
    reader.at++;
  }
};

orv.__readValue = function(reader) {
  orv.__skipSpace(reader);
  var c = reader.text.charAt(reader.at);
  if (c == "{") return orv.__readObject(reader);
  if (c == "[") return orv.__readArray(reader);
  if (c == "\"") return orv.__readString(reader);
  if (c == "-" || (c >= "0" && c <= "9")) return orv.__readNumber(reader);
  if (c == "#") return orv.__readDate(reader);
  if (c == "<") return orv.__readXml(reader);
  var words = ["true", "false", "null", "undefined"];
  var values = [true, false, null, undefined];
  for (var i = 0; i < words.length; i++) {
    if (reader.text.substr(reader.at, words[i].length) == words[i]) {
      reader.at += words[i].length;
      return values[i];
    }
  }
  reader.failed = true;
  return undefined;
};

// Consumes `c` after white space; false (and a failed reader) when it is not there.
orv.__expect = function(reader, c) {
  orv.__skipSpace(reader);
  if (reader.text.charAt(reader.at) != c) {
    reader.failed = true;
    return false;
  }
  reader.at++;
  return true;
};

orv.__readObject = function(reader) {
  var result = new Object();
  reader.at++;
  orv.__skipSpace(reader);
  if (reader.text.charAt(reader.at) == "}") {
    reader.at++;
    return result;
  }
  while (!reader.failed) {
    orv.__skipSpace(reader);
    if (reader.text.charAt(reader.at) != "\"") break;
    var key = orv.__readString(reader);
    if (!orv.__expect(reader, ":")) break;
    result[key] = orv.__readValue(reader);
    orv.__skipSpace(reader);
    var c = reader.text.charAt(reader.at++);
    if (c == "}") return result;
    if (c != ",") break;
  }
  reader.failed = true;
  return undefined;
};

orv.__readArray = function(reader) {
  var result = [];
  reader.at++;
  orv.__skipSpace(reader);
  if (reader.text.charAt(reader.at) == "]") {
    reader.at++;
    return result;
  }
  while (!reader.failed) {
    result.push(orv.__readValue(reader));
    orv.__skipSpace(reader);
    var c = reader.text.charAt(reader.at++);
    if (c == "]") return result;
    if (c != ",") break;
  }
  reader.failed = true;
  return undefined;
};

orv.__readString = function(reader) {
  var text = reader.text;
  var out = "";
  var escapes = {b: "\b", f: "\f", n: "\n", r: "\r", t: "\t"};
  reader.at++;
  while (reader.at < text.length) {
    var c = text.charAt(reader.at++);
    if (c == "\"") return orv.__replace(out, "@q@", "\"");
    if (c != "\\") {
      out += c;
      continue;
    }
    var e = text.charAt(reader.at++);
    if (e == "u") {
      var hex = text.substr(reader.at, 4);
      var code = parseInt(hex, 16);
      if (hex.length < 4 || isNaN(code)) break;
      out += String.fromCharCode(code);
      reader.at += 4;
    } else if (escapes[e] != undefined) {
      out += escapes[e];
    } else if (e != "") {
      out += e;
    }
  }
  reader.failed = true;
  return undefined;
};

orv.__readNumber = function(reader) {
  var text = reader.text;
  var start = reader.at;
  if (text.charAt(reader.at) == "-") reader.at++;
  while (reader.at < text.length && "0123456789.eE+-".indexOf(text.charAt(reader.at)) >= 0)
    reader.at++;
  var value = Number(text.substring(start, reader.at));
  if (isNaN(value)) reader.failed = true;
  return value;
};

orv.__readDate = function(reader) {
  reader.at++;
  var time = orv.__readNumber(reader);
  if (reader.failed) return undefined;
  if (reader.text.charAt(reader.at) == "#") reader.at++;
  return new Date(time);
};

orv.__readXml = function(reader) {
  var text = reader.text;
  var start = reader.at;
  var nameEnd = start + 1;
  while (nameEnd < text.length && " \t\r\n/>".indexOf(text.charAt(nameEnd)) < 0) nameEnd++;
  var name = text.substring(start + 1, nameEnd);
  var end;
  if (text.substr(text.indexOf(">", start) - 1, 1) == "/") {
    end = text.indexOf(">", start) + 1;
  } else {
    var closing = text.lastIndexOf("</" + name + ">");
    if (name == "" || closing < 0) {
      reader.failed = true;
      return undefined;
    }
    end = closing + name.length + 3;
  }
  reader.at = end;
  var xml = text.substring(start, end);
  if (_global.XML != undefined) return new XML(xml);
  return xml;
};
