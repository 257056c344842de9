// Global functions compiled to actions of their own.
trace(int(7.9)); trace(int(-7.9));
trace(chr(65) + ord("a"));
trace(length("four"));
trace(substring("abcdef", 2, 3));
var name = "dynamic";
set("made" + "Here", 5);
trace(madeHere);
trace(eval("na" + "me"));
var t = getTimer();
trace(typeof t);
var r = random(10);
trace(r >= 0 && r < 10);
trace(targetPath(this));
trace(isNaN(parseInt("x")) + " " + parseInt("42") + " " + parseFloat("2.5"));
trace(Number("12") + 1); trace(String(12) + 1); trace(Boolean(""));
