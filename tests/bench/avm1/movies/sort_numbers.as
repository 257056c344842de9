// sort(Array.NUMERIC) of 20 000 pseudo-random numbers, ten times.
#include "clock.as"

function numbers(n) {
  var a = new Array(n);
  var seed = 12345;
  for (var i = 0; i < n; i++) {
    seed = (seed * 1103515245 + 12345) % 2147483648;
    a[i] = seed % 100000;
  }
  return a;
}

var data = numbers(20000);
benchReport("sort_numbers", benchSortMs(data, 10, function(a) { a.sort(Array.NUMERIC); }));
