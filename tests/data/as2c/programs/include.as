// #include pulls in a file relative to the including one.
#include "../include/helpers.as"
trace(double(21));
trace(HELPER_NAME);
