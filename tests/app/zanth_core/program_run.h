/*
 * Brings the whole program up in one constructor call and takes it down in the destructor, so a
 * test can start it, look at its window, end it and start it again over the same folder.
 * Construction opens the settings, composes the services into the process-wide ServiceRegistry and
 * then shows the window on them. Destruction goes the other way and saves first. Since the
 * registry is shared, two runs must not be alive at once. The widget lookups skip hidden widgets,
 * because pages that are not showing can still be children of the window.
 */
#pragma once

// One run of the program for the root-window tests: settings over kept files, the composed
// services and the root window, with the lookups those tests make of what it shows.

#include "app/settings_helper/file_secure_store.h"
#include "common/run_sync.h"
#include "support/stand_deployment.h"
#include "zanth_common/router/zanth_router.h"
#include "zanth_common/services/service_registry.h"
#include "zanth_common/services/settings/settings.h"
#include "zanth_common/ui/kit/zanth_action_button.h"
#include "zanth_common/ui/kit/zanth_modals.h"
#include "zanth_common/ui/kit/zanth_snack_bar.h"
#include "zanth_common/ui/primitives/text_view.h"
#include "zanth_core/composition_root.h"
#include "zanth_core/my_app.h"

#include <QApplication>
#include <QStringList>

#include <memory>

namespace zanth::program_testing {

struct ProgramRun {
    std::shared_ptr<Settings> settings;
    std::unique_ptr<MyApp> view;

    // secureStore: none keeps the secure values in a file of the folder, across runs.
    ProgramRun(const QString& dir, int width, App app = App::zanth,
               std::shared_ptr<SecureStore> secureStore = nullptr) {
        if (!secureStore)
            secureStore = std::make_shared<testing_support::FileSecureStore>(dir + "/secure.json");
        settings = Settings::create(app, {dir + "/prefs.ini", std::move(secureStore)});
        // Run to its end here, because compose is handed these settings next.
        testing_support::runSync(settings->initStorage());
        ServiceRegistry& registry = ServiceRegistry::instance();
        // Drops whatever an earlier run or test left registered before composing anew.
        registry.reset();
        CompositionRoot root;
        root.sendCrashReports = false;
        root.compose(registry, settings);
        view = std::make_unique<MyApp>();
        view->resize(width, 800);
        view->show();
        view->activateWindow();
        QApplication::setActiveWindow(view.get());
        view->showRouter(registry);
    }
    ~ProgramRun() {
        // Both writes are finished before anything is torn down, so that a later run over the same
        // folder finds the values.
        testing_support::runSync(settings->flushSecureWrites());
        settings->syncPreferences();
        // The window goes before the registry is emptied, as it was shown on the registry's
        // services.
        view.reset();
        ServiceRegistry::instance().reset();
    }
    ZanthRouter& router() { return ServiceRegistry::instance().get<ZanthRouter>(); }
    QString location() { return router().location(); }
    // Waits for an exact match; false means the location did not come within the limit.
    bool reaches(const QString& location) {
        return testsupport::waitUntil([&] { return this->location() == location; }, 15000);
    }
    // The default null name matches children of any object name.
    template <typename T> T* find(const QString& name = {}) {
        for (T* w : view->findChildren<T*>(name))
            if (w->isVisible())
                return w;
        return nullptr;
    }
    bool showsText(const QString& text) {
        for (TextView* v : view->findChildren<TextView*>())
            if (v->isVisible() && v->text() == text)
                return true;
        return false;
    }
    // The visible texts that start with the given one.
    QStringList textsStartingWith(const QString& start) {
        QStringList found;
        for (TextView* v : view->findChildren<TextView*>())
            if (v->isVisible() && v->text().startsWith(start))
                found << v->text();
        return found;
    }
    ZanthActionButton* button(const QString& text) {
        for (auto* b : view->findChildren<ZanthActionButton*>())
            if (b->isVisible() && b->settings().text == text)
                return b;
        return nullptr;
    }
    // Joins the texts of the current snack bar with '|', hidden views included; empty when there
    // is no modals service or no bar.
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
};

} // namespace zanth::program_testing
