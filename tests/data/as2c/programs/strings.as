// String escapes and string methods.
trace("tab[\t] quote[\"] single['] backslash[\\]");
trace('single quoted with "double"');
trace("hex \x41\x42 unicode \u00e9\u20ac");
trace("line1\nline2");
trace("cr[\r]".length);
trace("caf\u00e9".length);
var s = "Hello, World";
trace(s.toUpperCase() + " " + s.toLowerCase());
trace(s.indexOf("o") + " " + s.lastIndexOf("o") + " " + s.charAt(4) + " " + s.charCodeAt(0));
trace(s.substr(7, 5) + "|" + s.substring(0, 5) + "|" + s.slice(-5));
trace(s.split(", ").join("+"));
trace(String.fromCharCode(72, 105));
trace("" + 12 + 3);
trace("abc" < "abd");
trace("x" + newline + "y");
trace("continued \
line");
trace("ünïcödé text");
