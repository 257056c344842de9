// A small function called many times.
#include "clock.as"

function add(a, b) {
  return a + b;
}

function run(n) {
  var s = 0;
  for (var i = 0; i < n; i++) s = add(s, i);
  return s;
}

var started = benchNow();
run(200000);
benchReport("call_function", benchNow() - started);
