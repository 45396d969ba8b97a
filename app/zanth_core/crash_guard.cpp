/*
 * Gathers errors that would otherwise be lost and passes them to the one CrashReporter of the
 * process. startCrashReporting sets up the before-send hook, the hook for failed detached tasks,
 * the outbox and the sender, and then reads the trace sample rate. installEscapeCatchers puts
 * handlers in front of std::terminate and Qt's message handler; both report what ends the program
 * and then hand on to the handler that was there before. A fatal report goes into the outbox
 * folder beside the preferences, and the next start sends it from there.
 */
#include "crash_guard.h"

#include "zanth_common/services/crash_reports/before_send.h"
#include "zanth_common/services/crash_reports/crash_report_sender.h"
#include "zanth_common/services/crash_reports/crash_reporter.h"
#include "zanth_common/services/service_registry.h"
#include "zanth_common/services/settings/settings.h"
#include "zanth_common/services/settings/storage_settings.h"
#include "zanth_common/utils/async/spawn.h"

#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>

#include <cstdlib>
#include <cxxabi.h>
#include <exception>
#include <memory>
#include <typeinfo>

Q_LOGGING_CATEGORY(lcCrashGuard, "lumo.crash")

namespace zanth {

namespace {

// __cxa_demangle returns a buffer made with malloc, so it is released with std::free. For example
// "St13runtime_error" becomes "std::runtime_error"; if demangling fails, the raw name is used.
QString demangledName(const std::type_info& type) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                std::free);
    return status == 0 && name ? QString::fromUtf8(name.get()) : QString::fromUtf8(type.name());
}

// Both pointers stay null until installEscapeCatchers fills them in.
std::terminate_handler previousTerminate = nullptr;
QtMessageHandler previousMessageHandler = nullptr;

[[noreturn]] void reportAndTerminate() {
    // Only once: a throwing report must not loop back here.
    static bool reporting = false;
    if (!reporting) {
        reporting = true;
        try {
            QString text = QStringLiteral("terminate without an active exception");
            QString type;
            // std::terminate can also be called with no exception in flight, for instance when a
            // joinable std::thread is destroyed. The check matters because
            // describeCurrentException rethrows, and a rethrow without an exception would call
            // std::terminate again.
            if (std::current_exception()) {
                const EscapedError error = describeCurrentException();
                text = error.text;
                type = error.type;
            }
            qCCritical(lcCrashGuard).noquote() << "the program ends:" << text;
            CrashReporter::instance().captureFatalException(text, {}, type);
        } catch (...) {
        }
    }
    if (previousTerminate)
        previousTerminate();
    // A terminate handler must not return, so the process is ended here if there was no earlier
    // handler or it came back.
    std::abort();
}

// Sees Qt messages of every level but reports just the fatal one. An error thrown by the report is
// swallowed, so the message still reaches the output below.
void fatalMessageHandler(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type == QtFatalMsg) {
        try {
            CrashReporter::instance().captureFatalException(QStringLiteral("qFatal: ") + message, {},
                                                            QStringLiteral("qFatal"));
        } catch (...) {
        }
    }
    if (previousMessageHandler)
        previousMessageHandler(type, context, message);
    else
        qt_message_output(type, context, message);
}

} // namespace

// Call it only while an exception is being handled. It rethrows that exception to sort it by type:
// a std::runtime_error gives its what() text and its dynamic type, while a thrown int gives the
// fixed text and the type "int".
EscapedError describeCurrentException() {
    try {
        throw;
    } catch (const std::exception& e) {
        return {QString::fromUtf8(e.what()), demangledName(typeid(e))};
    } catch (...) {
        // Can be null for an exception that did not come from C++; the type is then left empty.
        const std::type_info* type = abi::__cxa_current_exception_type();
        return {QStringLiteral("an exception of a type other than std::exception"),
                type ? demangledName(*type) : QString()};
    }
}

QString crashOutboxFolder(const QString& preferencesPath) {
    // With "/data/app/prefs.json" the result is "/data/app/crash-reports"; a relative path is
    // resolved against the current directory.
    const QString preferences = preferencesPath.isEmpty() ? StorageSettings::defaultPreferencesPath() : preferencesPath;
    return QFileInfo(preferences).absoluteDir().filePath(QStringLiteral("crash-reports"));
}

// The hooks are in place by the time the first co_await is reached, so reports work while the
// preferences are still being read. The before-send hook keeps a pointer to the registry, which
// must outlive the reporter's last report.
QCoro::Task<void> startCrashReporting(ServiceRegistry& registry, QString preferencesPath) {
    CrashReporter& reporter = CrashReporter::instance();
    ServiceRegistry* lookup = &registry;
    reporter.setBeforeSend(
        [lookup](CrashReport report) { return beforeSend(std::move(report), lookup->find<Settings>()); });
    setAsyncFailureHook([](const AsyncFailure& failure) {
        CrashReporter::instance().captureException(QString::fromUtf8(failure.what) + QStringLiteral(": ") +
                                                       failure.message,
                                                   {}, failure.exceptionType);
    });
    const QUrl dsn = CrashReportSender::configuredDsn();
    auto sender = std::make_shared<CrashReportSender>(dsn);
    // What ends the program is written first, beside the preferences, and sent at the next start.
    const QString outbox = crashOutboxFolder(preferencesPath);
    CrashReportSender::installOutbox(outbox, reporter);
    if (sender->isConfigured()) {
        CrashReportSender::install(sender);
        spawn(
            nullptr,
            [sender, outbox]() -> QCoro::Task<void> {
                auto sending = sender->sendOutbox(outbox);
                const int sent = co_await std::move(sending);
                if (sent > 0)
                    qCInfo(lcCrashGuard) << "sent" << sent << "crash reports of an earlier run";
            },
            "the crash reports of an earlier run");
    } else if (!dsn.isEmpty()) {
        qCWarning(lcCrashGuard) << "the crash-report address is not usable; reports are only logged";
    }
    // This rate stays if the preferences cannot be read, so a damaged file does not stop the
    // start.
    double rate = 0.1;
    try {
        // The path is moved away here, so anything that needs it, such as the outbox folder, has
        // to come earlier.
        auto reading = StorageSettings::sentryCoverage(std::move(preferencesPath));
        rate = co_await std::move(reading);
    } catch (const std::exception& e) {
        qCWarning(lcCrashGuard) << "the preferences cannot be read; traces are sampled at 0.1:" << e.what();
    }
    reporter.setTracesSampleRate(rate);
}

void installEscapeCatchers() {
    // A second installation would record these handlers as their own predecessors, and they would
    // then call themselves without end.
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    previousTerminate = std::set_terminate(&reportAndTerminate);
    previousMessageHandler = qInstallMessageHandler(&fatalMessageHandler);
}

} // namespace zanth
