// Get and set of an object's own members.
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
run(300000);
benchReport("prop_member", benchNow() - started);
