#pragma once

#include <utility>

// A function the program calls through, which tests replace: a recorder in place of a modal box
// or dialog that would wait for a user, or of the desktop's web browser. Empty, the real one runs.
template <class Function> class Replaceable {
public:
    explicit Replaceable(Function real) : m_real(std::move(real)) {}

    // Returns the replacement it takes the place of; an empty function restores the real one.
    Function replace(Function replacement) {
        return std::exchange(m_replacement, std::move(replacement));
    }

    template <class... Arguments> decltype(auto) operator()(Arguments&&... arguments) const {
        return (m_replacement ? m_replacement : m_real)(std::forward<Arguments>(arguments)...);
    }

private:
    Function m_real;
    Function m_replacement;
};
