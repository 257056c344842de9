// String building through an array of parts and join().
#include "clock.as"

function run(n) {
  var parts = [];
  for (var i = 0; i < n; i++) parts.push("item" + i);
  return parts.join(",").length;
}

var started = benchNow();
run(100000);
benchReport("string_join", benchNow() - started);
