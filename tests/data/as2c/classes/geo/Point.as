class geo.Point {
  public var x:Number;
  public var y:Number;
  public static var ORIGIN:Point = new Point(0, 0);

  public function Point(x:Number, y:Number) {
    this.x = x;
    this.y = y;
  }
  public function add(other:Point):Point { return new Point(x + other.x, y + other.y); }
  public function length():Number { return Math.sqrt(x * x + y * y); }
  public function scaled(f:Number):Point { return new Point(x * f, y * f); }
  public static function distance(a:Point, b:Point):Number {
    var dx:Number = a.x - b.x, dy:Number = a.y - b.y;
    return Math.sqrt(dx * dx + dy * dy);
  }
  public function toString():String { return "(" + x + ", " + y + ")"; }
}
