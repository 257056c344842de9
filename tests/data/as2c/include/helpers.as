// Shared helpers for include.as.
var HELPER_NAME = "helpers";
#include "more/double.as"
