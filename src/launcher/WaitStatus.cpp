#include "launcher/WaitStatus.h"

namespace ombrelux::launcher {

int DecodeWaitStatus(int status) noexcept {
  int signalNumber = status & 0x7F;
  if (signalNumber == 0) return (status >> 8) & 0xFF;
  return signalNumber | 0x80;
}

}  // namespace ombrelux::launcher
