// Spins for 150 ms of wall-clock time inside one frame and traces how far
// getTimer moved meanwhile: in the runtime it follows real time.
var frames = 0;
this.onEnterFrame = function() {
  frames++;
  if (frames == 2) {
    var startTimer = getTimer();
    var until = new Date().getTime() + 150;
    while (new Date().getTime() < until) {
    }
    var moved = getTimer() - startTimer;
    trace("getTimer moved " + (moved >= 140 ? "with the clock" : "by " + moved));
  }
};
