/*
 * Holds one process-wide error handler in a function-local static. reportError passes errors to
 * it, or prints a line on standard error when none is installed.
 */
#include "ErrorGuard.h"

#include <cstdio>

namespace {

ErrorHandler& installedHandler() {
    static ErrorHandler handler;
    return handler;
}

} // namespace

void setErrorHandler(ErrorHandler handler) {
    installedHandler() = std::move(handler);
}

void reportError(std::exception_ptr error) noexcept {
    if (installedHandler()) {
        installedHandler()(error);
        return;
    }
    std::fputs("Glyphora: an error escaped a handler before the application was made\n", stderr);
}
