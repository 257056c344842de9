// Starts a repeating timer and traces every call the host makes into the
// movie through the bridge's variable.
var orv = new Object();
orv.addProperty("__callFunction", function() { return ""; },
                function(call) { trace("host calls " + call); });
var frames = 0;
this.onEnterFrame = function() {
  frames++;
  if (frames == 3) {
    flash.external.ExternalInterface.call("orv.Application.Timer.start", "0", "<{vorn}>3,60,true");
  }
};
