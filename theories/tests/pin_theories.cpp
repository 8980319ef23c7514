// Writes the theories' longitudes at the pinned epochs, bit for bit, as
// theories/tests/pinned_longitudes.txt holds them. Run in a directory with
// the build's TABLE.LBR:
//   pin_theories > pinned_longitudes.txt   (then add the provenance lines)
#include <cstdio>

#include "pinned_bodies.h"
#include "theories.h"

int main() {
  for (double jd : pinned::kEpochs) {
    double lon[pinned::kBodies];
    if (TheoryLongitudes(jd, lon) != 0) return 1;
    for (int b = 0; b < pinned::kBodies; ++b) pinned::WriteRow(stdout, {jd, b, lon[b]});
  }
  return std::fflush(stdout) == 0 ? 0 : 1;
}
