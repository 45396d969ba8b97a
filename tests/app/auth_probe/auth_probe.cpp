// One run of the program's root window offscreen, for the tests of what survives between runs:
// signs in and sets a PIN, or types PINs on the lock screen, then ends like the program does.
// Prints one JSON line per step.
//   auth_probe sign-in LOGIN PASSWORD PIN  --dir DIR --deployment FILE (--secure-file FILE | --keyring)
//   auth_probe pins PIN...                 --dir DIR --deployment FILE (--secure-file FILE | --keyring)

#include "app/settings_helper/file_secure_store.h"
#include "common/run_sync.h"
#include "engine/engine.h"
#include "engine/plugin_registrar.h"
#include "plugins/secure_storage/secure_storage_plugin.h"
#include "zanth_common/pages/lock_screen/lock_screen.h"
#include "zanth_common/router/zanth_router.h"
#include "zanth_common/services/service_registry.h"
#include "zanth_common/services/settings/deployment.h"
#include "zanth_common/services/platform/plugin_secure_store.h"
#include "zanth_common/services/settings/settings.h"
#include "zanth_common/ui/components/secret_line_edit.h"
#include "zanth_common/ui/components/zanth_password_text_field.h"
#include "zanth_common/ui/components/zanth_text_field.h"
#include "zanth_common/ui/kit/zanth_modals.h"
#include "zanth_common/ui/kit/zanth_snack_bar.h"
#include "zanth_common/ui/primitives/text_view.h"
#include "zanth_core/composition_root.h"
#include "zanth_core/my_app.h"
#include "zanth_core/pages/auth/login_page.h"

#include <boost/json/serialize.hpp>

#include <QApplication>
#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>

#include <cstdio>
#include <functional>

using namespace zanth;

namespace {

// Serialised JSON escapes line breaks inside strings, so one object stays one line. The flush
// matters when stdout is a pipe: the reader gets each step at once, and a run that dies later does
// not take earlier lines with it.
void probeSay(const boost::json::object& line) {
    std::printf("%s\n", boost::json::serialize(line).c_str());
    std::fflush(stdout);
}

// Runs the event loop in slices of up to 20 ms, so timers, replies and repaints go on during the
// wait. The condition is tested before the clock: one that already holds returns true without
// handling events, and false comes only from a failed test after ms has passed.
bool probeWaitUntil(const std::function<bool()>& condition, int ms = 15000) {
    QElapsedTimer elapsed;
    elapsed.start();
    while (!condition()) {
        if (elapsed.elapsed() > ms)
            return false;
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

// Sends presses straight to the widget, with no releases and no need for focus; each is handled
// before the next goes out. Digits only: '7' gives Key_0 + 7, which is Key_7, while another
// character has the digit value -1 and would become an unrelated key.
void probeType(QWidget* to, const QString& digits) {
    for (QChar d : digits) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_0 + d.digitValue(), Qt::NoModifier, QString(d));
        QApplication::sendEvent(to, &press);
    }
}

// Reads the router and the widget tree anew on each call and stores no page, because pages come
// and go as the route changes. It holds the view by reference, so the view must outlive it.
class ProbeRun {
public:
    ProbeRun(MyApp& view) : m_view(view) {}
    QString location() { return ServiceRegistry::instance().get<ZanthRouter>().location(); }
    bool reaches(const QString& where) {
        return probeWaitUntil([&] { return location() == where; });
    }
    // Skips hidden widgets, since a page that is not on screen can still be in the tree. The
    // result is null when none is visible, and it is good only while that page lives.
    template <typename T> T* find() {
        for (T* w : m_view.findChildren<T*>())
            if (w->isVisible())
                return w;
        return nullptr;
    }
    // Recognises the label by its Russian beginning, so a change of that wording must be made here
    // too. Gives an empty string when no such label is visible.
    QString attemptsText() {
        for (TextView* v : m_view.findChildren<TextView*>())
            if (v->isVisible() && v->text().startsWith(QStringLiteral("Осталось попыток: ")))
                return v->text();
        return {};
    }
    // Uses find() and checks for null, so it also works when no modals are registered or no bar is
    // up. The texts are joined in one string: "A" and "B" give "A|B".
    QString snackText() {
        auto* modals = ServiceRegistry::instance().find<ZanthModals>();
        ZanthSnackBar* snack = modals ? modals->currentSnackBar() : nullptr;
        if (!snack)
            return {};
        QStringList texts;
        for (TextView* v : snack->findChildren<TextView*>())
            texts << v->text();
        return texts.join('|');
    }

private:
    MyApp& m_view;
};

// Absent texts become empty strings, so a line has the same four keys at every step.
boost::json::object probeState(ProbeRun& run, const QString& step) {
    return {{"step", step.toStdString()},
            {"location", run.location().toStdString()},
            {"attempts", run.attemptsText().toStdString()},
            {"snack", run.snackText().toStdString()}};
}

// The result becomes the exit code and names the stage that failed: 2 for a wrong number of
// arguments, 3 for no login page, 4 for no PIN page, 5 for no final page. A line is printed only
// on success.
int signIn(ProbeRun& run, const QStringList& args) {
    if (args.size() != 3)
        return 2;
    if (!run.reaches(QStringLiteral("/login")))
        return 3;
    auto* page = run.find<LoginPage>();
    QLineEdit* login = page->loginField()->lineEdit();
    login->setFocus();
    QTest::keyClicks(login, args.at(0));
    QLineEdit* password = page->passwordField()->lineEdit();
    password->setFocus();
    QTest::keyClicks(password, args.at(1));
    QTest::keyClick(password, Qt::Key_Return);
    if (!run.reaches(QStringLiteral("/login/set-pin-code")))
        return 4;
    // The PIN goes in twice in a row, for the entry and its repetition: 1234 is typed as 12341234.
    probeType(run.find<LockScreen>(), args.at(2) + args.at(2));
    if (!run.reaches(QStringLiteral("/login/finish-installation")))
        return 5;
    probeSay(probeState(run, QStringLiteral("sign-in")));
    return 0;
}

int typePins(ProbeRun& run, const QStringList& pins) {
    // The lock screen comes up only if an earlier run left a PIN in the same stores. Otherwise the
    // state is printed, so the test sees where the program went instead.
    if (!run.reaches(QStringLiteral("/auth"))) {
        probeSay(probeState(run, QStringLiteral("start")));
        return 3;
    }
    for (const QString& pin : pins) {
        // Looked up again for each PIN, since the previous one may have closed the lock. In that
        // case the loop ends, and the number of printed lines tells how many PINs were typed.
        LockScreen* lock = run.find<LockScreen>();
        if (!lock)
            break;
        // Lets the digits of the previous PIN clear first; otherwise the new ones would be added
        // to them.
        probeWaitUntil([&] { return lock->store().baseInputCodes().isEmpty(); }, 3000);
        const int before = lock->store().attemptsCount();
        probeType(lock, pin);
        // A wrong PIN shows what is left, or the lock goes: on to the splash or back to the sign-in
        // (the last attempt leaves a turn later).
        probeWaitUntil([&] {
            if (run.location() != QStringLiteral("/auth"))
                return true;
            // Checked before the store is read: if the lock has been replaced or hidden, the old
            // pointer is only compared and not followed.
            if (run.find<LockScreen>() != lock)
                return false;
            const int now = lock->store().attemptsCount();
            // The last attempt is deliberately not accepted here. Were the maximum 5, going from 3
            // to 4 would end the wait, but 5 would not, and the wait would go on until the route
            // leaves /auth.
            return now > before && now < LockScreenStateLocal::kAttemptsMaxCount &&
                   !run.attemptsText().isEmpty();
        });
        // The message can appear after the route has changed, so it gets time to show up and be
        // part of the printed state.
        if (run.location() == QStringLiteral("/login"))
            probeWaitUntil([&] { return !run.snackText().isEmpty(); }, 5000);
        probeSay(probeState(run, pin));
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addPositionalArgument("mode", "sign-in or pins");
    parser.addOption({"dir", "folder of the preferences", "dir"});
    parser.addOption({"deployment", "deployment file", "file"});
    parser.addOption({"secure-file", "file-backed secure store", "file"});
    parser.addOption({"keyring", "the secure-storage plug-in over the platform keychain"});
    parser.process(app);
    QStringList args = parser.positionalArguments();
    const QString mode = args.isEmpty() ? QString() : args.takeFirst();
    // The two flags are equal when both or neither is given, so exactly one kind of store must be
    // chosen.
    if ((mode != "sign-in" && mode != "pins") || !parser.isSet("dir") || !parser.isSet("deployment") ||
        parser.isSet("keyring") == parser.isSet("secure-file")) {
        std::fprintf(stderr, "%s\n", qPrintable(parser.helpText()));
        return 2;
    }
    Deployment::setCurrent(Deployment::fromFile(parser.value("deployment")));
    engine::Engine engine; // outlives the settings, which use its service
    std::shared_ptr<SecureStore> store;
    if (parser.isSet("keyring")) {
        SecureStoragePluginRegisterWithRegistrar(engine.registrarForPlugin("SecureStoragePlugin")->handle());
        store = makePlatformSecureStore(&engine);
    } else {
        store = std::make_shared<testing_support::FileSecureStore>(parser.value("secure-file"));
    }
    auto settings = Settings::create(App::zanth, {parser.value("dir") + "/prefs.ini", store});
    // The stored values must be loaded before compose() and the view, which start from these
    // settings.
    testing_support::runSync(settings->initStorage());
    ServiceRegistry& registry = ServiceRegistry::instance();
    CompositionRoot root;
    root.sendCrashReports = false;
    root.compose(registry, settings);
    int result = 0;
    {
        // The inner scope destroys the window and its pages before the registry is emptied, as
        // they look up their services there.
        MyApp view;
        view.resize(1280, 800);
        view.show();
        view.activateWindow();
        QApplication::setActiveWindow(&view);
        view.showRouter(registry);
        ProbeRun run(view);
        result = mode == "sign-in" ? signIn(run, args) : typePins(run, args);
        // Waits for secure writes still in progress, then writes the preferences out; the next run
        // must find both on disk.
        testing_support::runSync(settings->flushSecureWrites());
        settings->syncPreferences();
    }
    registry.reset();
    return result;
}
