// AS2 typed catch clauses, tried in order; an untyped one catches the rest.
import errs.NotFound;
function attempt(kind) {
  try {
    if (kind == 1) throw new NotFound("file");
    if (kind == 2) throw new Error("plain");
    if (kind == 3) throw "text";
    return "none";
  } catch (e:NotFound) {
    return "not found: " + e.message;
  } catch (e:Error) {
    return "error: " + e.message;
  } catch (other) {
    return "other: " + other;
  }
}
for (var i = 0; i < 4; i++) trace(attempt(i));
try {
  try { throw "deep"; } catch (e:Error) { trace("wrong"); } finally { trace("inner finally"); }
} catch (x) { trace("rethrown " + x); }
