// A stand-in trading program that runs until it is killed. It starts no other
// process: a shell loop's forked children carry the script's name between fork
// and exec and would pass for copies.
#include <unistd.h>

int main() {
  for (;;)
    ::pause();
}
