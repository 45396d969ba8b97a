#include "on_boarding_state_local.h"

#include "zanth_common/services/settings/settings.h"
#include "zanth_common/stores/user_params_state.h"
#include "zanth_common/stores/base/binding_storage.h"

#include <QLoggingCategory>
#include <QTimer>

#include <algorithm>

Q_LOGGING_CATEGORY(lcOnBoarding, "lumo.onboarding")

namespace zanth::workspace {

OnBoardingStateLocal::OnBoardingStateLocal(Collaborators collaborators, QObject* parent)
    : QObject(parent), m_c(std::move(collaborators)),
      m_items(m_c.isVesk ? veskOnBoardingItems() : officeOnBoardingItems()) {
    reserveBindingStorage(this, m_currentIndex, m_mainButtonText);
    m_mainButtonText.setBinding([this] { return isLastPage() ? startText() : nextText(); });
}

OnBoardingStateLocal::~OnBoardingStateLocal() = default;

void OnBoardingStateLocal::setCurrentIndex(int index) {
    m_currentIndex = std::clamp(index, 0, std::max(0, count() - 1));
}

QCoro::Task<void> OnBoardingStateLocal::finishOnBoarding() {
    if (m_finishing)
        co_return;
    m_finishing = true;
    const auto guard = m_lifetime.guard();
    // The store runs the callback once the save has ended, failed or not, and again after a
    // retry it keeps for a lost connection: by then the page may be gone or already left.
    auto ended = [this, guard] {
        if (guard.alive())
            endStartUp();
    };
    if (!m_c.settingsStore) {
        qCWarning(lcOnBoarding) << "no settings store: onboarding ends without saving that it was seen";
        // Not inside the press that asked for it: the end of the start-up takes this page away.
        QTimer::singleShot(0, this, ended);
        co_return;
    }
    auto saving = m_c.settingsStore->changeOnBoardingSetting(ended);
    co_await std::move(saving);
}

void OnBoardingStateLocal::endStartUp() {
    if (m_ended)
        return;
    m_ended = true;
    if (m_c.settings)
        m_c.settings->setShowOnBoarding(false);
    // Last: it leaves the page, which takes this state with it.
    if (m_c.nextEnd)
        m_c.nextEnd();
}

} // namespace zanth::workspace
