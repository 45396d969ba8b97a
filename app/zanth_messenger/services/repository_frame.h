#pragma once

#include "zanth_common/models/load_result.h"

#include <QCoroTask>
#include <QString>

#include <cstdint>
#include <exception>
#include <functional>
#include <optional>

namespace zanth {

// How one operation departs from the frame's four steps (success; transport failure; Matrix error;
// anything else). Variants combine. Whatever the variants, a caught text in no Russian words (an
// exception's own English) never reaches the user: the error is F and the text goes to the log.
enum class FrameVariant : std::uint32_t {
    None = 0,
    DetailsAndFailureText = 1u << 0,       // transport: the details, "\n", F
    FailureTextLast = 1u << 1,             // anything else: F as the error
    NoCrashReport = 1u << 2,               // anything else: nothing reported
    NoMatrixBranch = 1u << 3,              // Matrix errors count as anything else
    CaughtTextAndFailureText = 1u << 4,    // anything else: the caught text, " ", F
    NoTransportBranch = 1u << 5,           // transport failures count as anything else
    TransportWithoutRequestId = 1u << 6,   // transport: no request id
    FailureTextAndCaughtText = 1u << 7,    // anything else: F, " ", the caught text
    MatrixErrorWithoutRequestId = 1u << 8, // Matrix error: no request id
    DescriptionOnly = 1u << 9,             // Matrix error: the description without "\n" F
    NoFrame = 1u << 10,                    // nothing is guarded: failures reach the caller
};

constexpr FrameVariant operator|(FrameVariant a, FrameVariant b) {
    return static_cast<FrameVariant>(static_cast<std::uint32_t>(a) | static_cast<std::uint32_t>(b));
}

// The repository frame: one policy for every operation of the messenger repository, made of its
// failure text F and its variants. It turns what an operation threw into the failed result.
class RepositoryFrame {
public:
    explicit RepositoryFrame(QString failureText, FrameVariant variants = FrameVariant::None)
        : m_failureText(std::move(failureText)), m_variants(variants) {}

    const QString& failureText() const { return m_failureText; }
    bool has(FrameVariant variant) const {
        return (static_cast<std::uint32_t>(m_variants) & static_cast<std::uint32_t>(variant)) != 0;
    }

    // The failure fields (error, request id, no-connection flag) for what was thrown; sends the crash
    // report where the variant asks for one.
    BaseLoadResult failure(const std::exception_ptr& thrown) const;

    // Runs the work and always ends in a result that carries extraId; with NoFrame the work's failure
    // reaches the caller.
    template <typename T>
    QCoro::Task<LoadResult<T>> run(std::function<QCoro::Task<T>()> work,
                                   std::optional<QString> extraId = {}) const;

private:
    BaseLoadResult otherFailure(const QString& caughtText, const QString& typeName) const;

    QString m_failureText;
    FrameVariant m_variants;
};

template <typename T>
QCoro::Task<LoadResult<T>> RepositoryFrame::run(std::function<QCoro::Task<T>()> work,
                                                std::optional<QString> extraId) const {
    // A copy: the frame may be a temporary of the caller.
    const RepositoryFrame frame = *this;
    std::exception_ptr thrown;
    if (frame.has(FrameVariant::NoFrame)) {
        auto running = work();
        LoadResult<T> result = LoadResult<T>::success(co_await std::move(running));
        result.relatedId = std::move(extraId);
        co_return result;
    }
    try {
        auto running = work();
        LoadResult<T> result = LoadResult<T>::success(co_await std::move(running));
        result.relatedId = std::move(extraId);
        co_return result;
    } catch (...) {
        thrown = std::current_exception();
    }
    LoadResult<T> failed;
    static_cast<BaseLoadResult&>(failed) = frame.failure(thrown);
    failed.relatedId = std::move(extraId);
    co_return failed;
}

} // namespace zanth
