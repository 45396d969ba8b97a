#include "availability_notice.h"

#include "zanth_common/stores/dynamic_configs_state.h"
#include "zanth_common/ui/bind/bind.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/zanth_alert_dialog.h"
#include "zanth_common/ui/kit/zanth_modals.h"
#include "zanth_common/utils/async/spawn.h"

#include <QTimer>

namespace zanth {

namespace {

QCoro::Task<void> lowerWhenClosed(QPointer<DynamicConfigsState> configs, QCoro::Task<QVariant> dialog) {
    const QVariant closed = co_await std::move(dialog);
    Q_UNUSED(closed);
    if (!configs)
        co_return;
    configs->setShowAlert(false);
    configs->setAlertOnScreen(false);
}

} // namespace

const QString AvailabilityNoticeWatcher::kTitle = QStringLiteral("Системное оповещение");
const QString AvailabilityNoticeWatcher::kButton = QStringLiteral("Понятно");

AvailabilityNoticeWatcher::AvailabilityNoticeWatcher(KitContext& kit, DynamicConfigsState& configs,
                                                     std::function<ZanthModals*()> modals, QWidget* page)
    : QObject(page), m_kit(kit), m_configs(&configs), m_modals(std::move(modals)), m_page(page) {
    zanth::bind(this, configs.bindableShowAlert(), [this](bool) { check(); });
    zanth::bind(this, configs.bindableIsAlertOnScreen(), [this](bool) { check(); });
}

void AvailabilityNoticeWatcher::check() {
    if (!m_configs || m_scheduled || !m_configs->showAlert() || m_configs->isAlertOnScreen())
        return;
    m_scheduled = true;
    QTimer::singleShot(0, this, [this] {
        m_scheduled = false;
        showAfterFrame();
    });
}

void AvailabilityNoticeWatcher::showAfterFrame() {
    // Another page's watcher may have opened it in this frame, or the notice went meanwhile.
    if (!m_configs || !m_configs->showAlert() || m_configs->isAlertOnScreen())
        return;
    if (!m_page || !m_page->isVisible())
        return;
    ZanthModals* modals = m_modals ? m_modals() : nullptr;
    if (!modals)
        return;
    const auto availability = m_configs->avalabilityConfig();
    ZanthAlertDialog::Settings dialog;
    dialog.level = AlertLevel::attention;
    dialog.title = kTitle;
    dialog.description = availability && availability->message ? *availability->message : QString();
    const ZanthTheme& theme = m_kit.theme();
    dialog.descriptionStyle =
        theme.text(TextRole::bodyMedium).withSize(14).withColour(qcolor(theme.colors().hintText));
    dialog.confirmText = kButton;
    m_configs->setAlertOnScreen(true);
    auto showing = modals->showAlertDialog(std::move(dialog));
    // The configuration outlives the page: the notice is lowered even when the page went first.
    spawn(m_configs.data(), lowerWhenClosed(m_configs, std::move(showing)), "availability notice");
}

} // namespace zanth
