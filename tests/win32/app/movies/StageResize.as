// An unscaled stage that traces its size whenever the form's resizing
// changes it.
Stage.scaleMode = "noScale";
Stage.align = "TL";
Stage.addListener({onResize: function() { trace("resize " + Stage.width + "x" + Stage.height); }});
trace("stage " + Stage.scaleMode + " " + Stage.align);
stop();
