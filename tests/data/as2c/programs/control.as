// Statements: if, loops, switch, labels.
function classify(n) {
  if (n < 0) return "negative";
  else if (n == 0) return "zero";
  else return "positive";
}
trace(classify(-2) + " " + classify(0) + " " + classify(9));
var i = 0, out = "";
while (i < 5) { out += i; i++; }
trace(out);
out = "";
do { out += i; i--; } while (i > 2);
trace(out);
out = "";
for (var j = 0; j < 10; j++) {
  if (j == 2) continue;
  if (j == 6) break;
  out += j;
}
trace(out);
for (;;) { out += "!"; if (out.length > 8) break; }
trace(out);
function sw(v) {
  var r = "";
  switch (v) {
    case 1: r += "one ";
    case 2: r += "two "; break;
    default: r += "default ";
    case "1": r += "string-one "; break;
    case 3: { r += "three "; }
  }
  return r;
}
trace(sw(1)); trace(sw(2)); trace(sw("1")); trace(sw(3)); trace(sw(99));
switch (5) { }
switch ("x") { default: trace("only default"); }
out = "";
outer: for (var a = 0; a < 3; a++) {
  for (var b = 0; b < 3; b++) {
    if (b == 1) continue outer;
    if (a == 2) break outer;
    out += a + "" + b + " ";
  }
}
trace(out);
block: { trace("in block"); if (true) break block; trace("not reached"); }
var keys = [];
var obj = {x: 1, y: 2, z: 3};
for (var k in obj) keys.push(k + "=" + obj[k]);
keys.sort();
trace(keys.join(","));
function findKey(o, wanted) {
  for (var key in o) {
    if (o[key] == wanted) return key;
  }
  return null;
}
trace(findKey(obj, 2)); trace(findKey(obj, 7));
var count = 0;
for (var p in obj) { for (var q in obj) { if (q == p) break; count++; } }
trace(count);
var target = {};
for (target.last in obj) { }
trace(typeof target.last);
var n = 0;
while (true) { if (++n >= 4) break; }
trace(n);
