// messenger_cache_writer <folder> <secure-store file>: writes reply after reply into the messenger
// cache of that folder, printing "committed <n>" once reply n is in the file, until it is killed.

#include "app/messenger_cache_writer/cache_replies.h"
#include "app/settings_helper/file_secure_store.h"

#include <QCoreApplication>
#include <QTimer>

#include <cstdio>

namespace {

QCoro::Task<int> run(QString folder, QString secureFile) {
    auto secure = std::make_shared<testing_support::FileSecureStore>(secureFile);
    zanth::messenger::MessengerStorage storage(secure, folder, [] { return true; });
    auto restoring = storage.restoreFromCache();
    co_await std::move(restoring);
    if (!storage.isOpen()) {
        std::fprintf(stderr, "no database\n");
        co_return 1;
    }
    for (int n = 1;; ++n) {
        storage.storeSyncReply(cache_replies::reply(n));
        auto flushing = storage.flush();
        co_await std::move(flushing);
        std::printf("committed %d\n", n);
        std::fflush(stdout);
    }
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: messenger_cache_writer <folder> <secure-store file>\n");
        return 2;
    }
    int code = 0;
    auto body = [&]() -> QCoro::Task<void> {
        auto running = run(QString::fromLocal8Bit(argv[1]), QString::fromLocal8Bit(argv[2]));
        code = co_await std::move(running);
        app.exit(code);
    };
    QTimer::singleShot(0, [&] { auto started = body(); });
    app.exec();
    return code;
}
