class util.Counter {
  private var count:Number = 0;
  public var changes:Number = 0;
  static var instances:Number = 0;
  function Counter() { instances++; }
  function increment():Void { count++; changes++; }
  function get value():Number { return count; }
  function set value(v:Number):Void { count = v; changes++; }
}
