// Counts its runs in a shared object and traces the count it flushed.
var so = SharedObject.getLocal("runs");
if (so.data.count == undefined) so.data.count = 0;
so.data.count++;
trace("run " + so.data.count + " flushed " + so.flush());
stop();
