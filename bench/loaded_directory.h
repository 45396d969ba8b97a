/*
 * Copies the stand's fixtures into a temporary folder, pads the employee list there, and only then
 * starts the stand on that folder. The constructor next registers the HTTP services, signs in, and
 * asks the contacts store for page after page until it reports no more. Every failure on the way
 * is thrown as a std::runtime_error. The services live in the process-wide ServiceRegistry, which
 * the destructor resets, so two of these objects must not be alive at once.
 */
#pragma once

// A stand whose directory holds a given number of employees (its own and generated ones, each a
// copy of the first with its own login, address and name), a signed-in session over it and the
// contacts store with every one of them loaded: what the directory's lists scroll over.

#include "app/stand_http_stack.h"
#include "common/run_sync.h"
#include "support/clone_paths.h"
#include "support/teststand_process.h"
#include "zanth_common/services/network/auth_repository.h"
#include "zanth_common/services/repositories/users_repository.h"
#include "zanth_common/services/service_registry.h"
#include "zanth_common/stores/contacts_state.h"
#include "zanth_common/ui/kit/kit_context.h"

#include <boost/json.hpp>

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <memory>
#include <stdexcept>
#include <string>

namespace bench_support {

// Keeps each file's path relative to the source, so subfolders are recreated as needed.
// QFile::copy does not overwrite, so a file already present in the target ends in the throw.
inline void copyFixtures(const QString& from, const QString& to) {
    QDirIterator files(from, QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString source = files.next();
        const QString target = to + QLatin1Char('/') + QDir(from).relativeFilePath(source);
        QDir().mkpath(QFileInfo(target).path());
        if (!QFile::copy(source, target))
            throw std::runtime_error("cannot copy " + source.toStdString());
    }
}

// The count is the total wanted, not the number to add: with 5 entries and a count of 8, entries
// 5, 6 and 7 are appended. A count at or below the present size adds none. The list must hold at
// least one employee to copy from.
inline void growDirectory(const QString& fixtures, int count) {
    const QString path = fixtures + QStringLiteral("/user-service/employees.json");
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("no employees.json in the stand's fixtures");
    auto root = boost::json::parse(file.readAll().toStdString()).as_object();
    file.close();
    boost::json::array& employees = root["employees"].as_array();
    // A copy, not a reference: push_back below may reallocate the array and leave a reference to
    // its first element dangling.
    const boost::json::object model = employees.front().as_object();
    for (int i = static_cast<int>(employees.size()); i < count; ++i) {
        boost::json::object e = model;
        const std::string n = std::to_string(i);
        const std::string login = "bench.user" + n + "@go.lumo.test";
        // Pads the number to the 12 digits of a GUID's last group: 137 gives nine zeros and then
        // 137.
        e["guid"] = "00000000-0000-4000-8000-" + std::string(12 - n.size(), '0') + n;
        e["userPrincipalName"] = login;
        e["email"] = login;
        e["lastName"] = "Сотрудник" + n;
        e["displayName"] = "Сотрудник" + n + " Иван Сергеевич";
        e["contactName"] = "Сотрудник" + n + " Иван";
        e["isFavourite"] = false;
        employees.push_back(std::move(e));
    }
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw std::runtime_error("cannot write employees.json");
    // The file is closed as the function returns, so the whole text is on disk before the stand is
    // built.
    file.write(QByteArray::fromStdString(boost::json::serialize(root)));
}

inline testsupport::TestStand::Options standOf(QTemporaryDir& folder, int employees) {
    copyFixtures(testsupport::teststandFixturesDir(), folder.path());
    growDirectory(folder.path(), employees);
    testsupport::TestStand::Options options;
    options.fixturesDir = folder.path();
    return options;
}

// The pages over it are the owner's, and go before it does.
struct LoadedDirectory {
    // Must stay declared before the stand: members are built in this order, and the stand's
    // initializer already fills this folder. Destruction runs the other way, so the folder
    // outlives the stand.
    QTemporaryDir folder;
    testsupport::TestStand stand;
    QTemporaryDir dir;
    std::shared_ptr<zanth::Settings> settings;
    zanth::KitContext kit;
    std::unique_ptr<zanth::ContactsState> contacts;

    explicit LoadedDirectory(int employees) : stand(standOf(folder, employees)) {
        using namespace zanth;
        settings = testing_support::registerHttpStack(stand, dir.filePath("prefs.ini"));
        auto& registry = ServiceRegistry::instance();
        const auto signedIn = testing_support::runSync(
            registry.get<AuthRepository>().login("ivan.petrov@go.lumo.test", "Lumo-2024!"));
        if (!signedIn.isSuccess())
            throw std::runtime_error("the stand's user could not sign in");
        kit.setOptimizedGraphics(true);
        contacts = std::make_unique<ContactsState>(registry.get<UsersRepository>());
        testing_support::runSync(contacts->initialize());
        QElapsedTimer elapsed;
        elapsed.start();
        // A new page is requested only when no load is running; otherwise the event loop is left
        // to finish the current one. The two-minute limit covers all pages together and is checked
        // once a pass.
        while (contacts->canLoadMore() || contacts->isLoading()) {
            if (elapsed.elapsed() > 120000)
                throw std::runtime_error("the directory did not load");
            if (!contacts->isLoading())
                testing_support::runSync(contacts->loadMore(false, false));
            QCoreApplication::processEvents();
        }
    }
    ~LoadedDirectory() {
        contacts.reset();
        // Delivers pending deleteLater calls now, while the registered services still exist.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // The services the stack registered go before the settings they read and the stand.
        zanth::ServiceRegistry::instance().reset();
    }
    LoadedDirectory(const LoadedDirectory&) = delete;
    LoadedDirectory& operator=(const LoadedDirectory&) = delete;
};

} // namespace bench_support
