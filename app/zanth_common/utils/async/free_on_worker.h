#pragma once

#include <QRunnable>
#include <QThreadPool>

#include <type_traits>
#include <utility>

namespace zanth {

namespace detail {

template <typename T> class FreeingRunnable : public QRunnable {
public:
    explicit FreeingRunnable(T value) : m_value(std::move(value)) {}
    void run() override {
        // Gone here, on the worker, not with the runnable wherever the pool deletes it.
        T gone = std::move(m_value);
    }

private:
    T m_value;
};

} // namespace detail

// Drops a value on a worker of the global pool: a list of thousands of items freed on the UI thread
// holds the window for as long as its frees take (a hundred milliseconds for 14,000 stories). The
// value is moved, never copied, so no copy is left on the caller's side to be the last holder after
// the worker has let go; the caller's variable is left as moved from (an empty list). Only for values nobody else mutates:
// another holder that shares the data frees it in its own time, on its own thread, as before. A
// value whose parts are bound to (properties) is safe once the bindings that read it were
// evaluated anew, since a binding only observes what it read in its last run.
template <typename T> void freeOnWorker(T&& value) {
    static_assert(!std::is_lvalue_reference_v<T>, "pass the value with std::move");
    QThreadPool::globalInstance()->start(new detail::FreeingRunnable<T>(std::move(value)));
}

} // namespace zanth
