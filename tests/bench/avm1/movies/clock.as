// The wall clock in milliseconds. getTimer() is a frame clock in orvplay (it
// moves by one frame interval per frame), so a loop that runs inside one
// frame is timed with Date, which both players read from the system.
function benchNow() {
  return new Date().getTime();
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
