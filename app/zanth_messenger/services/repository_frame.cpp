#include "repository_frame.h"

#include "matrix_exception_ext.h"

#include "zanth_common/services/crash_reports/crash_reporter.h"
#include "zanth_common/services/network/load_result_mixin.h"

#include <QLoggingCategory>

#include <algorithm>
#include <typeinfo>

namespace zanth {

namespace {

Q_LOGGING_CATEGORY(lcRepositoryFrame, "lumo.messenger.frame")

// A text thrown for the user says so in Russian; "http error response", "FormatException: …" and
// their kin are a program's own words, for the log.
bool readsAsUserText(const QString& text) {
    return std::any_of(text.cbegin(), text.cend(), [](QChar c) { return c.script() == QChar::Script_Cyrillic; });
}

} // namespace

BaseLoadResult RepositoryFrame::otherFailure(const QString& caughtText, const QString& typeName) const {
    if (!has(FrameVariant::NoCrashReport))
        CrashReporter::instance().captureException(caughtText, {}, typeName);
    BaseLoadResult result;
    if (!readsAsUserText(caughtText)) {
        qCWarning(lcRepositoryFrame).noquote() << m_failureText << "|" << typeName << caughtText;
        // A frame without a text of its own still reports a failure: an empty error reads as success.
        result.error = m_failureText.isEmpty() ? QStringLiteral("Произошла ошибка") : m_failureText;
        return result;
    }
    if (has(FrameVariant::FailureTextLast))
        result.error = m_failureText;
    else if (has(FrameVariant::CaughtTextAndFailureText))
        result.error = caughtText + QLatin1Char(' ') + m_failureText;
    else if (has(FrameVariant::FailureTextAndCaughtText))
        result.error = m_failureText + QLatin1Char(' ') + caughtText;
    else
        result.error = caughtText;
    return result;
}

BaseLoadResult RepositoryFrame::failure(const std::exception_ptr& thrown) const {
    try {
        std::rethrow_exception(thrown);
    } catch (const HttpClientException& e) {
        if (has(FrameVariant::NoTransportBranch))
            return otherFailure(QString::fromUtf8(e.what()), QStringLiteral("HttpClientException"));
        BaseLoadResult result;
        QString text = fetchExceptionDetails(e.failure());
        if (has(FrameVariant::DetailsAndFailureText))
            text += QLatin1Char('\n') + m_failureText;
        result.error = text;
        result.noConnection = e.failure().isSocketFailure();
        if (!has(FrameVariant::TransportWithoutRequestId))
            result.requestId = headers::find(e.failure().request.headers, QStringLiteral("x-request-id"));
        return result;
    } catch (const MatrixException& e) {
        if (has(FrameVariant::NoMatrixBranch))
            return otherFailure(QString::fromUtf8(e.what()), QStringLiteral("MatrixException"));
        BaseLoadResult result;
        result.error = fetchMatrixErrorDescriprion(e);
        if (!has(FrameVariant::DescriptionOnly))
            *result.error += QLatin1Char('\n') + m_failureText;
        const auto* ext = dynamic_cast<const MatrixExceptionExt*>(&e);
        if (ext && !has(FrameVariant::MatrixErrorWithoutRequestId))
            result.requestId = ext->requestId();
        return result;
    } catch (const std::exception& e) {
        return otherFailure(QString::fromUtf8(e.what()), QString::fromLatin1(typeid(e).name()));
    } catch (...) {
        return otherFailure(QStringLiteral("unknown error"), {});
    }
}

} // namespace zanth
