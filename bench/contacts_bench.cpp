// The contacts section's all-employees tab at 1280x720, drawn offscreen, with every employee of the
// stand's directory loaded (the stand's employees and generated ones up to the count):
//   BM_ContactsScroll/<employees>: one scroll step of 48 px and the frame it draws; 1,000 employees
//   should cost at most 1.2 times 100, each under 16.7 ms. On a shared machine compare runs of
//   --benchmark_min_time=1 --benchmark_repetitions=8 --benchmark_enable_random_interleaving=true.

#include "app/stand_http_stack.h"
#include "common/run_sync.h"
#include "ratio_reporter.h"
#include "support/clone_paths.h"
#include "support/teststand_process.h"
#include "zanth_common/services/network/auth_repository.h"
#include "zanth_common/services/repositories/users_repository.h"
#include "zanth_common/services/service_registry.h"
#include "zanth_common/stores/contacts_state.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/primitives/virtual_list.h"
#include "zanth_common/ui/theme/app_fonts.h"
#include "zanth_workspace/contacts/pages/contacts_tab_page.h"
#include "zanth_workspace/contacts/ui/contacts_rows_list.h"

#include <boost/json.hpp>

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLoggingCategory>
#include <QPainter>
#include <QScrollBar>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <memory>
#include <stdexcept>

using namespace zanth;
using namespace zanth::workspace;

namespace {

void copyFixtures(const QString& from, const QString& to) {
    QDirIterator files(from, QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString source = files.next();
        const QString target = to + QLatin1Char('/') + QDir(from).relativeFilePath(source);
        QDir().mkpath(QFileInfo(target).path());
        if (!QFile::copy(source, target))
            throw std::runtime_error("cannot copy " + source.toStdString());
    }
}

// The stand's directory grown to `count` employees, each new one a copy of the first with its own
// login, address and name.
void growDirectory(const QString& fixtures, int count) {
    const QString path = fixtures + QStringLiteral("/user-service/employees.json");
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("no employees.json in the stand's fixtures");
    auto root = boost::json::parse(file.readAll().toStdString()).as_object();
    file.close();
    boost::json::array& employees = root["employees"].as_array();
    const boost::json::object model = employees.front().as_object();
    for (int i = static_cast<int>(employees.size()); i < count; ++i) {
        boost::json::object e = model;
        const std::string n = std::to_string(i);
        const std::string login = "bench.user" + n + "@go.lumo.test";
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
    file.write(QByteArray::fromStdString(boost::json::serialize(root)));
}

testsupport::TestStand::Options standOf(QTemporaryDir& folder, int users) {
    copyFixtures(testsupport::teststandFixturesDir(), folder.path());
    growDirectory(folder.path(), users);
    testsupport::TestStand::Options options;
    options.fixturesDir = folder.path();
    return options;
}

// A stand, a signed-in session, the directory store with every employee loaded and the page over it.
struct ContactsOnAStand {
    QTemporaryDir folder;
    testsupport::TestStand stand;
    QTemporaryDir dir;
    std::shared_ptr<Settings> settings;
    KitContext kit;
    std::unique_ptr<ContactsState> contacts;
    std::unique_ptr<ContactsTabPage> page;

    explicit ContactsOnAStand(int employees) : stand(standOf(folder, employees)) {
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
        while (contacts->canLoadMore() || contacts->isLoading()) {
            if (elapsed.elapsed() > 120000)
                throw std::runtime_error("the directory did not load");
            if (!contacts->isLoading())
                testing_support::runSync(contacts->loadMore(false, false));
            QCoreApplication::processEvents();
        }
        ContactsPagesContext context;
        context.kit = &kit;
        context.contacts = contacts.get();
        page = std::make_unique<ContactsTabPage>(std::move(context), ContactsTabType::all);
        page->resize(1280, 720);
        page->show();
        for (int i = 0; i < 10; ++i)
            QCoreApplication::processEvents();
    }
    ~ContactsOnAStand() {
        page.reset();
        contacts.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // The services the stack registered go before the settings they read and the stand.
        ServiceRegistry::instance().reset();
    }
};

// One stand and one registry at a time; ended before the application is.
std::unique_ptr<ContactsOnAStand>& current() {
    static std::unique_ptr<ContactsOnAStand> made;
    return made;
}
int currentEmployees = 0;

ContactsOnAStand& contactsWith(int employees) {
    auto& made = current();
    if (!made || currentEmployees != employees) {
        made.reset();
        made = std::make_unique<ContactsOnAStand>(employees);
        currentEmployees = employees;
    }
    return *made;
}

void BM_ContactsScroll(benchmark::State& state) {
    const int employees = static_cast<int>(state.range(0));
    ContactsOnAStand& f = contactsWith(employees);
    VirtualList* list = f.page->allContacts()->list();
    QScrollBar* bar = list->verticalScrollBar();
    QImage frame(f.page->size(), QImage::Format_ARGB32_Premultiplied);
    int step = 48;
    for (auto _ : state) {
        if (bar->value() + step > bar->maximum() || bar->value() + step < 0)
            step = -step;
        bar->setValue(bar->value() + step);
        QPainter painter(&frame);
        f.page->render(&painter);
        benchmark::DoNotOptimize(frame.constBits());
    }
    state.counters["employees"] = static_cast<double>(f.contacts->allUsers().size());
    state.counters["widgets"] = list->createdWidgetCount();
}
BENCHMARK(BM_ContactsScroll)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    registerAppFonts();
    // The requests of the loading are logged at debug level: not in the figures' output.
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false\n*.info=false"));
    benchmark::Initialize(&argc, argv);
    bench::RatioReporter reporter("BM_ContactsScroll/100", "BM_ContactsScroll/1000",
                                  "1,000 employees over 100");
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatio();
    benchmark::Shutdown();
    current().reset(); // the stand stops while the application still runs
    return 0;
}
