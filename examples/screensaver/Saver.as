// The screensaver: coloured discs drift over a dark screen and bounce off its
// edges. The stage is stretched over the whole screen. Moving the mouse ends
// the screensaver (the host's default); a key press ends it as well.

#include "../common/Ui.as"

var WIDTH = 640;
var HEIGHT = 480;
var background = this.createEmptyMovieClip("background", 1);
drawBox(background, WIDTH, HEIGHT, 0x0B1020, 0x0B1020);
var strip = this.createEmptyMovieClip("strip", 99);
strip._x = 10;
strip._y = HEIGHT - 32;
drawBox(strip, 300, 24, 0xC0C8D8, 0x8090B0);
addLabel(this, "hint", 100, 16, HEIGHT - 30, 300, 20, "orv screensaver: move the mouse to end it",
         0x101828);

orv.Application.Screensaver.keyPressExits(true);

var colours = [0xE53935, 0xFDD835, 0x43A047, 0x1E88E5, 0x8E24AA];
var discs = [];

function drawDisc(clip, radius, colour) {
  // A disc from eight quadratic curves around its centre.
  clip.beginFill(colour, 80);
  clip.moveTo(radius, 0);
  for (var i = 0; i < 8; i++) {
    var a = (i + 1) * Math.PI / 4;
    var c = a - Math.PI / 8;
    clip.curveTo(Math.cos(c) * radius / Math.cos(Math.PI / 8),
                 Math.sin(c) * radius / Math.cos(Math.PI / 8),
                 Math.cos(a) * radius, Math.sin(a) * radius);
  }
  clip.endFill();
}

for (var i = 0; i < colours.length; i++) {
  var disc = this.createEmptyMovieClip("disc" + i, 10 + i);
  disc.radius = 30 + i * 8;
  drawDisc(disc, disc.radius, colours[i]);
  disc._x = 80 + i * 110;
  disc._y = 90 + (i % 3) * 120;
  disc.dx = 2 + i;
  disc.dy = 3 + (i % 2) * 2;
  discs.push(disc);
}

this.onEnterFrame = function() {
  for (var i = 0; i < discs.length; i++) {
    var d = discs[i];
    d._x += d.dx;
    d._y += d.dy;
    if (d._x < d.radius || d._x > WIDTH - d.radius) d.dx = -d.dx;
    if (d._y < d.radius || d._y > HEIGHT - d.radius) d.dy = -d.dy;
  }
};
trace("screensaver: running");
