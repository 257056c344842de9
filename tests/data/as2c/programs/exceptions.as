// try, catch, finally and throw.
function risky(kind) {
  if (kind == 1) throw "text";
  if (kind == 2) throw {code: 42};
  if (kind == 3) throw new Error("failure");
  return "fine";
}
for (var k = 0; k < 4; k++) {
  try {
    trace("result " + risky(k));
  } catch (e) {
    if (typeof e == "string") trace("caught string " + e);
    else if (e instanceof Error) trace("caught error " + e.message);
    else trace("caught object " + e.code);
  } finally {
    trace("finally " + k);
  }
}
try {
  try { throw "inner"; } finally { trace("inner finally"); }
} catch (outerError) {
  trace("outer caught " + outerError);
}
try {
  try { throw "first"; } catch (x) { throw x + " again"; }
} catch (y) {
  trace(y);
}
function withFinally() {
  var log = "";
  try { log += "try "; } finally { log += "finally"; }
  return log;
}
trace(withFinally());
var caught = false;
try { undefinedFunction(); trace("no throw for a missing function"); } catch (z) { caught = true; }
trace(caught);
