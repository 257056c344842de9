// A movie without the script library (SWF 9, played directly) behind a
// splash: it traces that it started and every call the host makes into it.
var orv = new Object();
orv.addProperty("__callFunction", function() { return ""; },
                function(call) { trace("host calls " + call); });
trace("splash movie: started");
