/*
 * Reads, writes and deletes text entries in the platform's keychain through QtKeychain, as
 * coroutines. Each operation builds a job for its key with makeJob(), awaits run(), and turns the
 * job's error into a reply with replyOf(); a read adds the text. The plugin holds no state of its
 * own, so operations share nothing here but the service name and the time limit.
 */
#include "secure_storage_plugin.h"

#include "secure_storage_service.h"

#include <qt6keychain/keychain.h>

#include <QCoroSignal>
#include <QLoggingCategory>

#include <chrono>
#include <memory>

Q_LOGGING_CATEGORY(lcSecureStorage, "lumo.secure_storage")

namespace {

using namespace std::chrono_literals;
using plugins::SecureStorageReply;

// Every entry of this application lives under this one service name.
constexpr const char* kServiceName = "lumo.mobile.secure-storage";
// A D-Bus call that never answers must not hold the start-up forever.
constexpr auto kJobTimeout = 30s;

// Deletes through the event loop, because a coroutine can be resumed from inside the job's own
// finished signal, where a direct delete would destroy an object still in use.
struct JobDeleter {
    void operator()(QKeychain::Job* job) const {
        if (job)
            job->deleteLater();
    }
};

template <typename Job> using JobPtr = std::unique_ptr<Job, JobDeleter>;

template <typename Job> JobPtr<Job> makeJob(const QString& key) {
    JobPtr<Job> job(new Job(QString::fromLatin1(kServiceName)));
    // A QtKeychain job deletes itself after finishing by default; here JobPtr owns it, since
    // error() and textData() are read after the end.
    job->setAutoDelete(false);
    // Without a usable keychain the job fails instead of storing the text unencrypted.
    job->setInsecureFallback(false);
    job->setKey(key);
    return job;
}

// Runs the job to its end; false when it timed out (the job then deletes itself when done).
template <typename Job> QCoro::Task<bool> run(JobPtr<Job>& job) {
    // The wait is set up before start(), so the signal cannot be missed. The caller's JobPtr is
    // held by reference and must live until this task ends.
    auto finished = qCoro(static_cast<QKeychain::Job*>(job.get()), &QKeychain::Job::finished, kJobTimeout);
    job->start();
    const auto result = co_await std::move(finished);
    if (!result) {
        // The job is still running, so ownership passes to the job itself. After false the
        // caller's pointer is null and must not be dereferenced.
        job->setAutoDelete(true);
        job.release();
        co_return false;
    }
    co_return true;
}

SecureStorageReply replyOf(const QKeychain::Job& job) {
    SecureStorageReply reply;
    switch (job.error()) {
    case QKeychain::NoError:
        reply.status = SecureStorageReply::Status::ok;
        break;
    // A missing entry has its own status and no error text, so callers can tell it from a keychain
    // that failed.
    case QKeychain::EntryNotFound:
        reply.status = SecureStorageReply::Status::notFound;
        break;
    default:
        reply.status = SecureStorageReply::Status::failed;
        reply.error = QStringLiteral("keychain error %1: %2").arg(int(job.error())).arg(job.errorString());
        break;
    }
    return reply;
}

// For "read" the text is "keychain read did not finish in 30 s". The job is not cancelled, so a
// write or delete reported this way may still take effect later.
SecureStorageReply timedOut(const char* operation) {
    return {SecureStorageReply::Status::failed,
            {},
            QStringLiteral("keychain %1 did not finish in %2 s")
                .arg(QString::fromLatin1(operation))
                .arg(std::chrono::duration_cast<std::chrono::seconds>(kJobTimeout).count())};
}

class SecureStoragePlugin final : public engine::Plugin, public plugins::SecureStorageService {
public:
    QCoro::Task<SecureStorageReply> read(QString key) override {
        auto job = makeJob<QKeychain::ReadPasswordJob>(key);
        auto running = run(job);
        if (!co_await std::move(running))
            co_return timedOut("read");
        SecureStorageReply reply = replyOf(*job);
        // Only a successful read fills value; after notFound or failed it stays empty.
        if (reply.status == SecureStorageReply::Status::ok)
            reply.value = job->textData();
        co_return reply;
    }

    // Key and value are taken by value, so the coroutine has its own copies while it is suspended.
    QCoro::Task<SecureStorageReply> write(QString key, QString value) override {
        auto job = makeJob<QKeychain::WritePasswordJob>(key);
        job->setTextData(value);
        auto running = run(job);
        if (!co_await std::move(running))
            co_return timedOut("write");
        co_return replyOf(*job);
    }

    QCoro::Task<SecureStorageReply> remove(QString key) override {
        auto job = makeJob<QKeychain::DeletePasswordJob>(key);
        auto running = run(job);
        if (!co_await std::move(running))
            co_return timedOut("delete");
        co_return replyOf(*job);
    }
};

} // namespace

void SecureStoragePluginRegisterWithRegistrar(EnginePluginRegistrarRef handle) {
    auto* registrar = engine::PluginRegistrar::fromHandle(handle);
    if (!registrar)
        return;
    // Registration only publishes the service: the keychain is first touched when it is used.
    auto plugin = std::make_unique<SecureStoragePlugin>();
    registrar->publishService<plugins::SecureStorageService>(plugin.get());
    registrar->addPlugin(std::move(plugin));
}
