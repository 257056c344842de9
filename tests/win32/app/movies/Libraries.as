// Asks each test library who it is and traces the answers.
var frames = 0;
this.onEnterFrame = function() {
  frames++;
  if (frames == 3) {
    var names = ["Alpha", "Beta", "Zip"];
    for (var i = 0; i < names.length; i++) {
      var answer = flash.external.ExternalInterface.call("orv.Extensions." + names[i] + ".who",
                                                         "0", "<{vorn}>");
      trace(names[i] + " answers " + answer);
    }
  }
};
