// Switches Alt+Tab off through the kiosk module.
var frames = 0;
this.onEnterFrame = function() {
  frames++;
  if (frames == 3) {
    flash.external.ExternalInterface.call("orv.Application.Kiosk.disableAltTab", "0", "<{vorn}>true");
  }
};
