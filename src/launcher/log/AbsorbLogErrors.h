#pragma once

#include "launcher/Errors.h"

namespace ombrelux::launcher {

// Runs one write attempt of the failure log. Input/output, access-denied,
// unsupported-operation and invalid-argument errors, each with every
// sub-kind, end the attempt quietly: writing the log never shows anything
// and never changes the exit code. Every other error, std::bad_alloc among
// them, goes on unchanged.
template <class Attempt>
void AbsorbLogErrors(Attempt&& attempt) {
  try {
    attempt();
  } catch (const InputOutputError&) {
  } catch (const AccessDeniedError&) {
  } catch (const UnsupportedOperationError&) {
  } catch (const InvalidArgumentError&) {
  }
}

}  // namespace ombrelux::launcher
