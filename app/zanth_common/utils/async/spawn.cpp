/*
 * Runs tasks that nobody awaits and turns what escapes them into a log line and a call to the
 * installed hook. spawn() records the owner's details in a SpawnSite, then runSpawned() awaits the
 * task; a failure leads on to reportAsyncFailure(), which fills an AsyncFailure, logs it and calls
 * the hook. The hook is shared by the whole process and is read and replaced under one mutex.
 */
#include "spawn.h"

#include "async_logging.h"

#include <QMetaObject>

#include <mutex>
#include <typeinfo>

#if defined(__GNUG__)
#include <cstdlib>
#include <cxxabi.h>
#include <memory>
#endif

namespace zanth {

Q_LOGGING_CATEGORY(lcAsync, "lumo.async")

namespace {

// A function-local static is built on first use, so a hook can be installed even while other
// static objects are being constructed.
std::mutex& hookMutex() {
    static std::mutex mutex;
    return mutex;
}

AsyncFailureHook& installedHook() {
    static AsyncFailureHook hook;
    return hook;
}

QString typeName(const std::type_info& type) {
#if defined(__GNUG__)
    int status = 0;
    // __cxa_demangle hands back a malloc'ed buffer, hence std::free as the deleter.
    std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    if (status == 0 && demangled)
        return QString::fromUtf8(demangled.get());
#endif
    return QString::fromUtf8(type.name());
}

void describe(AsyncFailure& failure) {
    try {
        // An exception_ptr cannot be inspected directly; rethrowing lets the handlers below read
        // its message and type. It must not be null.
        std::rethrow_exception(failure.error);
    } catch (const std::exception& e) {
        failure.message = QString::fromUtf8(e.what());
        failure.exceptionType = typeName(typeid(e));
    } catch (...) {
#if defined(__GNUG__)
        if (const std::type_info* type = abi::__cxa_current_exception_type())
            failure.exceptionType = typeName(*type);
#endif
        failure.message = QStringLiteral("an exception of a type other than std::exception");
    }
}

} // namespace

AsyncFailureHook setAsyncFailureHook(AsyncFailureHook hook) {
    const std::lock_guard lock(hookMutex());
    // After the swap `hook` holds the previous hook, so that one is returned rather than destroyed
    // under the lock.
    std::swap(installedHook(), hook);
    return hook;
}

namespace detail {

SpawnSite makeSpawnSite(QObject* owner, const char* what) {
    SpawnSite site;
    site.owner = owner;
    // Taken now: the owner may be gone by the time the task fails.
    site.ownerClass = owner ? owner->metaObject()->className() : nullptr;
    site.what = what ? what : "";
    return site;
}

void reportAsyncFailure(const SpawnSite& site, std::exception_ptr error) noexcept {
    try {
        AsyncFailure failure;
        failure.what = site.what;
        failure.ownerClass = site.ownerClass;
        failure.ownerAlive = !site.owner.isNull();
        failure.error = std::move(error);
        describe(failure);

        QString owner = QStringLiteral("no owner");
        if (failure.ownerClass)
            owner =
                QString::fromUtf8(failure.ownerClass) + QLatin1String(failure.ownerAlive ? "" : " (gone)");
        qCWarning(lcAsync).noquote() << "async task" << failure.what << "of" << owner
                                     << "failed:" << failure.exceptionType << failure.message;

        AsyncFailureHook hook;
        {
            // The hook is copied under the lock and called outside it, so a hook may itself call
            // setAsyncFailureHook() without deadlocking.
            const std::lock_guard lock(hookMutex());
            hook = installedHook();
        }
        if (hook)
            hook(failure);
    } catch (...) {
        // A failing hook (or logger) must not take the program down with it.
        qCCritical(lcAsync) << "reporting the failure of async task" << (site.what ? site.what : "")
                            << "failed as well";
    }
}

// Both parameters are taken by value so that they live in the coroutine frame; references would
// dangle once spawn() has returned.
QCoro::Task<void> runSpawned(SpawnSite site, QCoro::Task<void> task) {
    try {
        co_await std::move(task);
    } catch (...) {
        reportAsyncFailure(site, std::current_exception());
    }
}

} // namespace detail

void spawn(QObject* owner, QCoro::Task<void> task, const char* what) {
    // The returned task is dropped: the frame frees itself when the work ends.
    auto running = detail::runSpawned(detail::makeSpawnSite(owner, what), std::move(task));
}

} // namespace zanth
