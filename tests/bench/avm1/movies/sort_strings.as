// Default (string) sort() of 20 000 pseudo-random words, eight times.
#include "clock.as"

function words(n) {
  var a = new Array(n);
  var seed = 12345;
  for (var i = 0; i < n; i++) {
    seed = (seed * 1103515245 + 12345) % 2147483648;
    a[i] = "w" + (seed % 100000);
  }
  return a;
}

var data = words(20000);
benchReport("sort_strings", benchSortMs(data, 8, function(a) { a.sort(); }));
