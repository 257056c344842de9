// sortOn() of 20 000 objects by a numeric field, three times.
#include "clock.as"

function records(n) {
  var a = new Array(n);
  var seed = 12345;
  for (var i = 0; i < n; i++) {
    seed = (seed * 1103515245 + 12345) % 2147483648;
    a[i] = {id: i, score: seed % 100000};
  }
  return a;
}

var data = records(20000);
benchReport("sort_on", benchSortMs(data, 3, function(a) { a.sortOn("score", Array.NUMERIC); }));
