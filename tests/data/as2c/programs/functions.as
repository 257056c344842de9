// Functions: hoisting, closures, arguments, recursion, this.
trace(early(2));
function early(x) { return x * 10; }
var square = function (x) { return x * x; };
trace(square(7));
function makeCounter() {
  var count = 0;
  return function () { count++; return count; };
}
var c1 = makeCounter(), c2 = makeCounter();
c1(); c1();
trace(c1() + " " + c2());
function adders() {
  var list = [];
  for (var i = 0; i < 3; i++) {
    list.push(function (v) { return v + i; });
  }
  return list;
}
var fs = adders();
trace(fs[0](10) + " " + fs[2](10));
function sum() {
  var total = 0;
  for (var i = 0; i < arguments.length; i++) total += arguments[i];
  return total;
}
trace(sum(1, 2, 3, 4));
function fib(n) { return n < 2 ? n : fib(n - 1) + fib(n - 2); }
trace(fib(15));
var point = {x: 3, y: 4, len: function () { return Math.sqrt(this.x * this.x + this.y * this.y); }};
trace(point.len());
function describe(greeting) { return greeting + ", " + this.name; }
trace(describe.call({name: "call"}, "hi"));
trace(describe.apply({name: "apply"}, ["hey"]));
function outer() {
  var secret = "s";
  function inner() { return secret + "!"; }
  return inner();
}
trace(outer());
function missing(a, b) { return typeof b; }
trace(missing(1));
function noReturn() { var z = 1; }
trace(noReturn());
var compose = function (f, g) { return function (x) { return f(g(x)); }; };
trace(compose(square, function (x) { return x + 1; })(2));
function localShadow() { var trace2 = 5; var early = 1; return early + trace2; }
trace(localShadow());
function twoVars() { var a = 1; var b = a + 1; a = b * 3; return a + b; }
trace(twoVars());
