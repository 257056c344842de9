// String building by concatenation onto one growing string.
#include "clock.as"

function run(n) {
  var s = "";
  for (var i = 0; i < n; i++) s += "ab" + i;
  return s.length;
}

var started = benchNow();
run(300000);
benchReport("string_concat", benchNow() - started);
