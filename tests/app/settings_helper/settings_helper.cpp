// Writes or reads the settings in a process of its own, for the tests that check what
// survives a restart. Prints one line of JSON.
//   settings_helper paths
//   settings_helper write|read --prefs FILE --deployment FILE (--secure-file FILE | --keyring)
//   settings_helper foreign-write|foreign-read       another program's keychain entry

#include "common/run_sync.h"
#include "file_secure_store.h"
#include "settings_sample.h"

#include "engine/engine.h"
#include "engine/plugin_registrar.h"
#include "plugins/secure_storage/secure_storage_plugin.h"
#include "zanth_common/services/settings/deployment.h"
#include "zanth_common/services/platform/plugin_secure_store.h"

#include <qt6keychain/keychain.h>

#include <boost/json/serialize.hpp>

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QEventLoop>

#include <cstdio>

namespace {

// The keychain tells entries apart by service and key together, so this name keeps the entry
// separate from the settings' own under the same key.
constexpr const char* kForeignService = "another.program.test";

void print(const boost::json::object& object) {
    std::printf("%s\n", boost::json::serialize(object).c_str());
    std::fflush(stdout);
}

// Another program's entry under the same key as one of ours.
int foreign(bool write) {
    // The base pointer lets reading and writing share the setup, the wait and the report below.
    QKeychain::Job* job = nullptr;
    if (write) {
        auto* writer = new QKeychain::WritePasswordJob(QString::fromLatin1(kForeignService));
        writer->setTextData(QStringLiteral("theirs"));
        job = writer;
    } else {
        job = new QKeychain::ReadPasswordJob(QString::fromLatin1(kForeignService));
    }
    // Jobs delete themselves after finishing by default, but the error and the text are read after
    // that point, so this one is deleted by hand.
    job->setAutoDelete(false);
    // Without a usable keychain the job must report an error and not fall back to storing plain
    // text.
    job->setInsecureFallback(false);
    job->setKey(QStringLiteral("accessToken"));
    QEventLoop loop;
    // Connected before start(), so the signal that ends the loop cannot be missed.
    QObject::connect(job, &QKeychain::Job::finished, &loop, &QEventLoop::quit);
    job->start();
    loop.exec();
    boost::json::object out;
    out["error"] = static_cast<int>(job->error());
    // A value is printed only for a successful read, which is also what makes the cast right:
    // without write, the job is a ReadPasswordJob. Otherwise the line has the error code alone.
    if (!write && job->error() == QKeychain::NoError)
        out["value"] = static_cast<QKeychain::ReadPasswordJob*>(job)->textData().toStdString();
    print(out);
    // Taken before the job is deleted; it turns into exit code 0 or 1.
    const bool ok = job->error() == QKeychain::NoError;
    delete job;
    return ok ? 0 : 1;
}

} // namespace

const char* settingsHelperSourceDir();

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addPositionalArgument("mode", "paths, write, read, foreign-write or foreign-read");
    parser.addOption({"prefs", "preferences file", "file"});
    parser.addOption({"deployment", "deployment file", "file"});
    parser.addOption({"secure-file", "file-backed secure store", "file"});
    parser.addOption({"keyring", "the secure-storage plug-in over the platform keychain"});
    parser.process(app);
    // Gives an empty string when no mode was passed, which then ends in the usage text.
    const QString mode = parser.positionalArguments().value(0);

    // Answered before the options are checked, as it needs no stores or deployment. The paths are
    // only put together, not looked up on disk.
    if (mode == "paths") {
        const std::string source = settingsHelperSourceDir();
        print({{"writeDeploymentScript", source + "/scripts/write-deployment.sh"},
               {"placeholderDeployment", source + "/app/deployment/deployment.json"}});
        return 0;
    }
    // Also goes ahead of the option check: these modes talk to the keychain directly and create no
    // settings.
    if (mode == "foreign-write" || mode == "foreign-read")
        return foreign(mode == "foreign-write");
    if ((mode != "write" && mode != "read") || !parser.isSet("prefs") || !parser.isSet("deployment") ||
        parser.isSet("keyring") == parser.isSet("secure-file")) {
        std::fprintf(stderr, "%s\n", qPrintable(parser.helpText()));
        return 2;
    }

    // Made current before the settings are created, so that they start with the deployment given
    // on the command line.
    zanth::Deployment::setCurrent(zanth::Deployment::fromFile(parser.value("deployment")));
    engine::Engine engine; // outlives the settings, which use its service
    std::shared_ptr<zanth::SecureStore> store;
    if (parser.isSet("keyring")) {
        // The plug-in is registered with this engine first, because the store made next works
        // through the same engine.
        SecureStoragePluginRegisterWithRegistrar(engine.registrarForPlugin("SecureStoragePlugin")->handle());
        store = zanth::makePlatformSecureStore(&engine);
    } else {
        store = std::make_shared<testing_support::FileSecureStore>(parser.value("secure-file"));
    }

    auto settings = zanth::Settings::create(zanth::App::zanth, {parser.value("prefs"), store});
    // Both modes load first: read has nothing to show otherwise, and write starts from what is
    // already stored.
    testing_support::runSync(settings->initStorage());
    if (mode == "write") {
        testing_support::writeSample(*settings);
        // The secure writes run asynchronously, so the process waits for them and then writes out
        // the preferences before it exits.
        testing_support::runSync(settings->flushSecureWrites());
        settings->syncPreferences();
    }
    // Done in both modes, so a test can compare what the writer held with what a later process
    // read back.
    boost::json::object out = testing_support::dump(*settings);
    // The cast gives null for the file store, so this key appears only with --keyring.
    if (auto* keychain = dynamic_cast<zanth::PluginSecureStore*>(store.get()))
        out["_secureAvailable"] = keychain->isAvailable();
    print(out);
    return 0;
}
