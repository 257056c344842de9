// Objects, arrays, constructors and prototypes the ActionScript 1 way.
var o = {name: "box", size: {w: 2, h: 3}, tags: ["a", "b"], "quoted key": 1, 5: "five"};
trace(o.name + " " + o.size.w * o.size.h + " " + o.tags.length + " " + o["quoted key"] + " " + o[5]);
o.extra = true;
trace(o.extra);
delete o.extra;
trace(o.extra);
var arr = [3, 1, 2];
arr.sort();
trace(arr);
trace([].length);
trace([1, [2, 3], {k: "v"}][1][0]);
function Shape(name) { this.name = name; }
Shape.prototype.describe = function () { return "shape " + this.name; };
function Circle(r) { this.r = r; this.name = "circle"; }
Circle.prototype = new Shape("proto");
Circle.prototype.area = function () { return Math.round(Math.PI * this.r * this.r); };
var c = new Circle(2);
trace(c.describe() + " " + c.area());
trace(c instanceof Circle); trace(c instanceof Shape); trace(c instanceof Array);
var d = new Date(2020, 0, 15);
trace(d.getFullYear() + " " + d.getMonth() + " " + d.getDate());
var holder = {inner: {value: 1}};
with (holder.inner) { value = 42; trace(value); }
trace(holder.inner.value);
var m = new Object();
m["dyn" + 1] = "made";
trace(m.dyn1);
var nested = {a: {b: {c: "deep"}}};
trace(nested.a.b.c);
var arr2 = new Array(3);
trace(arr2.length);
var list = new Array("x", "y");
trace(list.join("-"));
trace(typeof new Object());
var counter = {n: 0};
counter.n += 1; counter["n"] += 1;
trace(counter.n);
var key = "n";
delete counter[key];
trace(counter.n);
var gone = 1;
trace(delete gone);
