// The loader movie: older movies are played through it. It builds the
// script library `_global.orv` (the movie side of the bridge), initialises it
// from the host and then replaces itself by the real movie, which the host
// wrote beside it as "~swd<id + 1>.dat".
//
// The host puts the form id, six zero-padded digits, in place of the first
// occurrence of the placeholder below in the compiled movie's bytes, so it
// must occur nowhere else in the movie.

#include "Library.as"
#include "Commands.as"
#include "Deserialize.as"
#include "ClassTree.as"
#include "HostCalls.as"
#include "Events.as"

orv.__startUp(this._url);
