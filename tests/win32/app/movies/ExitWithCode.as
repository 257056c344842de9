// Asks the host for exit code 7 once the movie is playing.
var frames = 0;
this.onEnterFrame = function() {
  frames++;
  if (frames == 3) {
    flash.external.ExternalInterface.call("orv.Application.exitWithCode", "0", "<{vorn}>7");
  }
};
