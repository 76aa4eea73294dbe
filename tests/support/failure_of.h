#pragma once

#include "runtime/failure.h"

#include <optional>

namespace purlex::testing {

// The number of the failure a call raises, or nothing when it succeeds.
std::optional<FailureNumber> failureOf(auto &&call)
{
    try {
        call();
    } catch (const RuntimeFailure &failure) {
        return failure.number();
    }
    return std::nullopt;
}

} // namespace purlex::testing
