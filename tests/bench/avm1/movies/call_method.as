// A method that reads and writes "this", called many times.
#include "clock.as"

function Counter() {
  this.count = 0;
}
Counter.prototype.bump = function(by) {
  this.count += by;
  return this.count;
};

function run(n) {
  var c = new Counter();
  for (var i = 0; i < n; i++) c.bump(1);
  return c.count;
}

var started = benchNow();
run(200000);
benchReport("call_method", benchNow() - started);
