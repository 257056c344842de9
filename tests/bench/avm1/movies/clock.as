// Milliseconds from getTimer(). Both players must read it from the system's
// clock: orvplay runs with --real-timer, the reference player without its
// frame stepping (which would stop its clock within a frame).
function benchNow() {
  return getTimer();
}

// Traces the one line the comparison script reads: "name ms".
function benchReport(name, ms) {
  trace(name + " " + ms);
}

// Sorts fresh copies of data `times` times with sortOnce(copy) and gives the
// milliseconds the sorting took, copying left out.
function benchSortMs(data, times, sortOnce) {
  var total = 0;
  for (var k = 0; k < times; k++) {
    var copy = data.slice();
    var started = benchNow();
    sortOnce(copy);
    total += benchNow() - started;
  }
  return total;
}
