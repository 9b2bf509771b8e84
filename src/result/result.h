#pragma once

#include <optional>
#include <utility>
#include <variant>

#include "result/problem.h"

namespace valta9 {

// The value of an operation that succeeded, or the problem of one that failed.
template <typename T> class [[nodiscard]] Result {
public:
    Result(T value) : m_state(std::move(value)) {}           // NOLINT: implicit by design
    Result(Problem problem) : m_state(std::move(problem)) {} // NOLINT: implicit by design

    [[nodiscard]] bool ok() const { return m_state.index() == 0; }
    explicit operator bool() const { return ok(); }

    [[nodiscard]] T& value() & { return std::get<0>(m_state); }
    [[nodiscard]] const T& value() const& { return std::get<0>(m_state); }
    [[nodiscard]] T&& value() && { return std::get<0>(std::move(m_state)); }
    [[nodiscard]] T* operator->() { return &value(); }
    [[nodiscard]] const T* operator->() const { return &value(); }
    [[nodiscard]] T& operator*() & { return value(); }
    [[nodiscard]] const T& operator*() const& { return value(); }

    [[nodiscard]] const Problem& problem() const { return std::get<1>(m_state); }
    [[nodiscard]] Problem& problem() { return std::get<1>(m_state); }

private:
    std::variant<T, Problem> m_state;
};

// An operation that gives nothing back: no problem, or the problem.
template <> class [[nodiscard]] Result<void> {
public:
    Result() = default;
    Result(Problem problem) : m_problem(std::move(problem)) {} // NOLINT: implicit by design

    [[nodiscard]] bool ok() const { return !m_problem.has_value(); }
    explicit operator bool() const { return ok(); }
    [[nodiscard]] const Problem& problem() const { return *m_problem; }
    [[nodiscard]] Problem& problem() { return *m_problem; }

private:
    std::optional<Problem> m_problem;
};

} // namespace valta9
