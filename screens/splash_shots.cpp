// The splash after the unlock: the greeting over the day's picture, and the VPN warning over it.

#include "shots.h"

#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/zanth_modals.h"
#include "zanth_common/ui/kit/zanth_overlay_host.h"
#include "zanth_common/utils/clock.h"
#include "zanth_common/utils/timers.h"
#include "zanth_core/pages/splash/splash.h"

#include <QApplication>
#include <QPointer>
#include <QVBoxLayout>

#include <memory>

using namespace zanth;

namespace screens {

namespace {

// A splash whose start-up never ends: the stores it would start are not there.
struct SplashScreens {
    explicit SplashScreens(ScreensEnv& env) : kit(env.brightness()) {
        window.setAttribute(Qt::WA_DontShowOnScreen);
        auto* layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        window.resize(kWide);
        window.show();
    }
    ~SplashScreens() { clock::setNow({}); }

    QImage draw(QSize size, bool vpn) {
        // A fixed day, so that the picture does not change from run to run.
        clock::setNow([] { return QDateTime(QDate(2026, 3, 5), QTime(10, 0)); });
        delete page;
        SplashContext context;
        context.kit = &kit;
        context.isVesk = true;
        context.firstName = QStringLiteral("Анна");
        context.isVpnActive = [vpn] { return vpn; };
        context.showVpnWarning = [this]() -> QCoro::Task<void> {
            auto showing = modals.showAlertDialog(Splash::vpnWarning());
            co_await std::move(showing);
        };
        context.initializeMainStates = [] { return timers::delay(std::chrono::hours(1)); };
        page = new Splash(context, &window);
        window.layout()->addWidget(page);
        window.resize(size);
        settle(600);
        QImage image = window.grab().toImage();
        for (QWidget* dialog : window.findChildren<ZanthAlertDialog*>())
            modalPop(kit, dialog);
        settle(400);
        return image;
    }

    KitContext kit;
    QWidget window;
    ZanthOverlayHost overlay{kit, &window};
    ZanthModals modals{kit, overlay};
    QPointer<Splash> page;
};

} // namespace

void addSplashShots(QList<Shot>& shots, ScreensEnv& env) {
    shots.append({QStringLiteral("splash"), QStringLiteral("splash, greeting"), kWide,
                  [&env](QSize size) { return env.use<SplashScreens>().draw(size, false); }});
    shots.append({QStringLiteral("splash_vpn"), QStringLiteral("splash, VPN warning"), kWide,
                  [&env](QSize size) { return env.use<SplashScreens>().draw(size, true); }});
}

const ShotsArea kSplashShotsArea(QStringLiteral("splash"), addSplashShots, 11);

} // namespace screens
