#pragma once

#include "zanth_common/utils/async/lifetime.h"

#include <QObject>
#include <QPointer>
#include <QProperty>
#include <QVariantAnimation>

namespace zanth {

class DispatchingObserver;
class NavigationLocation;

// How the bottom bar changes when a page comes to the top, from whether the page below and the
// page on top show the main menu.
enum class BottomBarAnimations { show, hide, showStatic, hideStatic };
BottomBarAnimations bottomBarAnimation(bool belowShowsMenu, bool topShowsMenu);

// Whether the wide layout shows its rail, and the bottom bar's animation in step with the
// workspace navigator's page transitions.
class MainMenuState : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool isViewMainMenuTablet READ isViewMainMenuTablet NOTIFY isViewMainMenuTabletChanged BINDABLE
                   bindableIsViewMainMenuTablet)
    Q_PROPERTY(double animationValue READ animationValue NOTIFY animationValueChanged BINDABLE
                   bindableAnimationValue)
public:
    MainMenuState(NavigationLocation& router, DispatchingObserver& observer, QObject* parent = nullptr);

    // Follows the router and creates the 300 ms animation.
    void initialize();

    bool isViewMainMenuTablet() const { return m_isViewMainMenuTablet; }
    QBindable<bool> bindableIsViewMainMenuTablet() { return &m_isViewMainMenuTablet; }
    // Null before initialize().
    QVariantAnimation* animation() const { return m_animation; }
    double animationValue() const;
    // The animation's value as the bar follows it (0 before initialize()).
    QBindable<double> bindableAnimationValue() { return &m_animationValue; }
    void setAnimationValue(double value);

    bool isShowMenuLastPage() const;
    bool isShowMenuPreLastPage() const;

    // A transition of the page with the key: its entrance progress (0..1), whether its entrance
    // has completed and whether the page above it has gone (the end of a pop).
    void setAnimation(const QString& pageKey, double progress, bool completed, bool secondaryDismissed);

Q_SIGNALS:
    void isViewMainMenuTabletChanged();
    void animationValueChanged(double value);

private:
    void setViewMainMenuTablet(bool value);

    NavigationLocation& m_router;
    DispatchingObserver& m_observer;
    QPointer<QVariantAnimation> m_animation;
    Lifetime m_lifetime;
    Q_OBJECT_BINDABLE_PROPERTY_WITH_ARGS(MainMenuState, bool, m_isViewMainMenuTablet, false,
                                         &MainMenuState::isViewMainMenuTabletChanged)
    Q_OBJECT_BINDABLE_PROPERTY_WITH_ARGS(MainMenuState, double, m_animationValue, 0.0,
                                         &MainMenuState::animationValueChanged)
};

// True when the path begins with one of the workspace's prefixes.
bool isWorkspacePath(const QString& path);

} // namespace zanth
