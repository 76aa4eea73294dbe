#pragma once

// Runs the steps of a command so that a failing step is recorded and the next one still runs.
// Entering (constructing) it clears the record, as a command starts with no failure.

#include "runtime/failure.h"

#include <optional>
#include <utility>

namespace purlex {

class SkipOnFailure {
public:
    template <typename Step>
    void run(Step &&step)
    {
        try {
            std::forward<Step>(step)();
        } catch (const RuntimeFailure &failure) {
            if (!first_)
                first_ = failure;
            last_ = failure.number();
        }
    }

    // The number of the last failure, 0 for none.
    int lastNumber() const noexcept { return static_cast<int>(last_); }
    // The first failure explains the rest: a file that did not open makes its read fail too.
    const std::optional<RuntimeFailure> &firstFailure() const noexcept { return first_; }

private:
    FailureNumber last_ = FailureNumber::None;
    std::optional<RuntimeFailure> first_;
};

} // namespace purlex
