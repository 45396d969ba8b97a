/*
 * Turns router locations and page transitions into two observable values: whether the tablet menu
 * shows, and how far the bottom bar is shown, from 0 to 1. The location path sets the first
 * through its prefix. For the second, setAnimation compares the observer's last two animated
 * routes and posts the new position to the event loop. That position goes through the
 * QVariantAnimation, whose valueChanged signal writes m_animationValue, so nothing moves until
 * initialize() has created it.
 */
#include "main_menu_state.h"

#include "zanth_common/services/navigation/dispatching_observer.h"
#include "zanth_common/services/navigation/navigation_location.h"
#include "zanth_common/stores/base/binding_storage.h"

#include <QTimer>

namespace zanth {

// The static kinds mean both pages agree, so the bar holds still at 1 or 0. The other two follow
// the progress: menu below and none on top gives hide, so progress 0.25 sets the value to 0.75.
BottomBarAnimations bottomBarAnimation(bool belowShowsMenu, bool topShowsMenu) {
    if (belowShowsMenu)
        return topShowsMenu ? BottomBarAnimations::showStatic : BottomBarAnimations::hide;
    return topShowsMenu ? BottomBarAnimations::show : BottomBarAnimations::hideStatic;
}

// Plain, case-sensitive prefix match: "/calendar/5" matches, "calendar" without the slash does
// not.
bool isWorkspacePath(const QString& path) {
    static const QStringList prefixes = {QStringLiteral("/home"), QStringLiteral("/messenger"),
                                         QStringLiteral("/services"), QStringLiteral("/calendar"),
                                         QStringLiteral("/contacts")};
    for (const QString& prefix : prefixes)
        if (path.startsWith(prefix))
            return true;
    return false;
}

MainMenuState::MainMenuState(NavigationLocation& router, DispatchingObserver& observer, QObject* parent)
    : QObject(parent), m_router(router), m_observer(observer) {
    reserveBindingStorage(this, m_isViewMainMenuTablet, m_animationValue);
}

void MainMenuState::initialize() {
    m_lifetime.restart();
    const auto follow = [this] { setViewMainMenuTablet(isWorkspacePath(m_router.uri().path())); };
    m_lifetime.own(connect(&m_router, &NavigationLocation::locationChanged, this, follow));
    // The signal reports only later moves, so the current location is applied here once.
    follow();
    // A repeated call keeps the existing animation, so valueChanged stays connected once.
    if (!m_animation) {
        m_animation = new QVariantAnimation(this);
        m_animation->setDuration(300);
        m_animation->setStartValue(0.0);
        m_animation->setEndValue(1.0);
        m_animation->setCurrentTime(0);
        connect(m_animation, &QVariantAnimation::valueChanged, this,
                [this](const QVariant& value) { m_animationValue = value.toDouble(); });
    }
}

double MainMenuState::animationValue() const {
    return m_animation ? m_animation->currentValue().toDouble() : 0.0;
}

void MainMenuState::setAnimationValue(double value) {
    if (!m_animation)
        return;
    m_animation->stop();
    // Seeks instead of playing: 0.25 becomes 75 of 300 ms, and 1.5 is clamped to the end. The cast
    // drops fractions of a millisecond.
    m_animation->setCurrentTime(static_cast<int>(std::clamp(value, 0.0, 1.0) * m_animation->duration()));
}

void MainMenuState::setViewMainMenuTablet(bool value) {
    if (m_isViewMainMenuTablet.value() != value)
        m_isViewMainMenuTablet = value;
}

namespace {

bool menuFlag(const ObservedRoutePtr& route) {
    return route && route->isMaterialPage && route->showMainMenu;
}

} // namespace

bool MainMenuState::isShowMenuLastPage() const {
    return menuFlag(m_observer.lastAnimatedRoute());
}

// When the second animated route is missing or not a material page, the entries are searched from
// the back for the first material page. Without one the answer is false.
bool MainMenuState::isShowMenuPreLastPage() const {
    const ObservedRoutePtr second = m_observer.preLastAnimatedRoute();
    if (second && second->isMaterialPage)
        return second->showMainMenu;
    const auto& routes = m_observer.entries();
    for (auto it = routes.crbegin(); it != routes.crend(); ++it)
        if ((*it)->isMaterialPage)
            return (*it)->showMainMenu;
    return false;
}

void MainMenuState::setAnimation(const QString& pageKey, double progress, bool completed,
                                 bool secondaryDismissed) {
    const ObservedRoutePtr last = m_observer.lastAnimatedRoute();
    const ObservedRoutePtr second = m_observer.preLastAnimatedRoute();
    const QPointer<MainMenuState> self(this);
    if (last && last->isMaterialPage && last->key == pageKey) {
        const bool noTransition = last->noTransition;
        // Decided now, from the routes as they stand at the call; the posted step only applies it.
        const BottomBarAnimations kind = bottomBarAnimation(isShowMenuPreLastPage(), isShowMenuLastPage());
        QTimer::singleShot(0, this, [self, noTransition, kind, progress] {
            if (!self)
                return;
            if (noTransition) {
                self->setAnimationValue(self->isShowMenuLastPage() ? 1.0 : 0.0);
                return;
            }
            switch (kind) {
            case BottomBarAnimations::show:
                self->setAnimationValue(progress);
                break;
            case BottomBarAnimations::hide:
                self->setAnimationValue(1.0 - progress);
                break;
            case BottomBarAnimations::showStatic:
                self->setAnimationValue(1.0);
                break;
            case BottomBarAnimations::hideStatic:
                self->setAnimationValue(0.0);
                break;
            }
        });
    }
    if (second && second->isMaterialPage && second->key == pageKey && completed && secondaryDismissed) {
        QTimer::singleShot(0, this, [self] {
            if (!self)
                return;
            // The flag has to be read before updateAnimatedRoutes(), because it comes from the
            // routes the observer holds until then.
            self->setAnimationValue(self->isShowMenuPreLastPage() ? 1.0 : 0.0);
            self->m_observer.updateAnimatedRoutes();
        });
    }
}

} // namespace zanth
