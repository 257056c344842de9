// Number loop: + * % and comparisons on register locals.
#include "clock.as"

function run(n) {
  var sum = 0;
  for (var i = 0; i < n; i++) {
    var x = i * 3 + 1;
    if (x % 7 < 3) sum = sum + x % 11;
    else if (x > sum) sum = sum - 1;
  }
  return sum;
}

var started = benchNow();
run(250000);
benchReport("arith", benchNow() - started);
