#pragma once

#include <exception>
#include <functional>

// Every handler of the program runs through this guard: an error it raises goes to the handler
// the application installs (its error box) instead of unwinding through Qt's event dispatch,
// which must never see an exception. The controls call it without knowing the application.
using ErrorHandler = std::function<void(std::exception_ptr)>;
void setErrorHandler(ErrorHandler handler);
void reportError(std::exception_ptr error) noexcept;

template <class F> void runGuarded(F&& f) noexcept {
    try {
        f();
    } catch (...) {
        reportError(std::current_exception());
    }
}
