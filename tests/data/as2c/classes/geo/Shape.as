interface geo.Shape {
  function length():Number;
  function describe():String;
}
