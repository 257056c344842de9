import geo.Point;
import geo.Shape;
class geo.Point3D extends Point implements Shape {
  public var z:Number;
  function Point3D(x:Number, y:Number, z:Number) {
    super(x, y);
    this.z = z;
  }
  function length():Number {
    var flat:Number = super.length();
    return Math.sqrt(flat * flat + z * z);
  }
  function describe():String { return "point in space"; }
  function toString():String { return "(" + x + ", " + y + ", " + z + ")"; }
}
