// swf-version: 6
// Get and set of an object's own members in a SWF 6 movie, where names are
// compared without case and locals are named variables.
#include "clock.as"

function run(n) {
  var o = {a: 1, b: 2, c: 3, d: 4};
  for (var i = 0; i < n; i++) {
    o.a = o.b + o.c;
    o.d = o.a - i;
  }
  return o.d;
}

var started = benchNow();
run(100000);
benchReport("prop_member_swf6", benchNow() - started);
