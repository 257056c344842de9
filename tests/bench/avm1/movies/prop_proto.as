// Reads of a member found two links up the prototype chain.
#include "clock.as"

function Base() {}
Base.prototype.scale = 3;
function Derived() {}
Derived.prototype = new Base();

function run(n) {
  var o = new Derived();
  var sum = 0;
  for (var i = 0; i < n; i++) sum += o.scale;
  return sum;
}

var started = benchNow();
run(400000);
benchReport("prop_proto", benchNow() - started);
