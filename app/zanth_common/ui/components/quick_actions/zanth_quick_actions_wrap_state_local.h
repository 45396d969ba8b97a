#pragma once

#include "zanth_common/stores/threshold_tracker_state.h"
#include "zanth_common/utils/async/lifetime.h"
#include "zanth_quick_action_data.h"
#include "zanth_scale_wrapper_state_local.h"

#include <QList>
#include <QMarginsF>
#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QProperty>
#include <QSizeF>
#include <QVariantAnimation>

#include <functional>
#include <memory>
#include <optional>

namespace zanth {

class OverlayEntry;
class WindowSizeLockState;
class ZanthOverlayState;

// The screen store of one quick-actions wrap: what the lifted copy shows, the measured sizes of the
// child, the window and both boxes, where each box stands, the scroll of the overlay's content and
// the timed opening and closing steps.
class ZanthQuickActionsWrapStateLocal : public QObject {
    Q_OBJECT
public:
    static constexpr double kThreshold = 35;
    static constexpr int kStepMs = 70;
    static constexpr int kPressMs = 320;
    static constexpr int kFlingMs = 3000;
    static constexpr double kInsetExtra = 44;
    static constexpr double kMargin = 12;

    // The app-wide stores it talks to; any may be absent (then that part is skipped).
    struct Environment {
        QPointer<ZanthOverlayState> overlay;
        QPointer<WindowSizeLockState> windowSizeLock;
        // The optimized-graphics flag, read each time a wait or an animation starts.
        std::function<bool()> optimized;
    };

    // What the store measures of the element tree; each gives none while its part is not laid out.
    struct Measure {
        std::function<std::optional<QSizeF>()> activatorSize;
        std::function<std::optional<QPointF>()> activatorPosition; // window coordinates
        std::function<std::optional<QSizeF>()> actionsSize;
        std::function<std::optional<QSizeF>()> reactionsSize;
        std::function<std::optional<QSizeF>()> screenSize;
        std::function<QMarginsF()> systemInsets; // none: no system bars
    };

    ZanthQuickActionsWrapStateLocal(QList<ZanthQuickActionData> actions, bool isReactions,
                                    QPointF actionsOffset,
                                    std::function<void(const QString&)> onSelectReaction,
                                    Environment environment, QObject* parent = nullptr);
    ~ZanthQuickActionsWrapStateLocal() override;

    void setMeasure(Measure measure) { m_measure = std::move(measure); }
    // Builds the overlay's entry at each opening.
    void setOverlayFactory(std::function<std::shared_ptr<OverlayEntry>()> factory) {
        m_overlayFactory = std::move(factory);
    }

    void initialize();
    // Closes a shown overlay first, with no waits.
    void dispose();

    // The actions.
    void dragStarted(QWidget* context);
    void dragCompleted();
    void pressEmptiness();
    void selectReaction(const QString& reaction);
    void openFullReactions();
    void closeFullReactions();
    void setCurrentActions(QList<ZanthQuickActionData> list);
    void resetCurrentActions();
    void upCurrentActions(QList<ZanthQuickActionData> list);
    void setActivatorChild(QWidget* child);
    void setActivatorReplacement(QWidget* element);
    void updateScrollPosition(double delta, bool ignoreIsInside = false);
    void scrollToActions();
    void decelerateScroll(double velocity);
    void stopAnimation();

    ThresholdTrackerState& thresholdTracker() { return m_thresholdTracker; }
    ZanthScaleWrapperStateLocal& scaleWrapperState() { return m_scaleWrapperState; }
    bool isReactions() const { return m_isReactions; }
    QPointF actionsOffset() const { return m_actionsOffset; }
    const QList<ZanthQuickActionData>& actions() const { return m_actions; }
    double topInset() const { return m_topInset.value(); }
    double bottomInset() const { return m_bottomInset; }
    bool isInitialized() const { return m_isInitialized; }
    bool isFlinging() const;
    int stepMs() const;

#define ZANTH_QA_PROPERTY(Type, name, Name)                                                                  \
public:                                                                                                      \
    Type name() const {                                                                                      \
        return m_##name.value();                                                                             \
    }                                                                                                        \
    QBindable<Type> bindable##Name() {                                                                       \
        return &m_##name;                                                                                    \
    }                                                                                                        \
                                                                                                             \
private:                                                                                                     \
    QProperty<Type> m_##name;

    ZANTH_QA_PROPERTY(QPointer<QWidget>, activatorChild, ActivatorChild)
    ZANTH_QA_PROPERTY(QPointer<QWidget>, activatorReplacement, ActivatorReplacement)
    ZANTH_QA_PROPERTY(QList<ZanthQuickActionData>, currentActionsData, CurrentActionsData)
    ZANTH_QA_PROPERTY(bool, isShowOverlay, IsShowOverlay)
    ZANTH_QA_PROPERTY(std::optional<QPointF>, startPositionActivator, StartPositionActivator)
    ZANTH_QA_PROPERTY(double, positionScroll, PositionScroll)
    ZANTH_QA_PROPERTY(std::optional<QSizeF>, startSizeActivator, StartSizeActivator)
    ZANTH_QA_PROPERTY(std::optional<QSizeF>, startSizeScreen, StartSizeScreen)
    ZANTH_QA_PROPERTY(std::optional<QSizeF>, sizeActions, SizeActions)
    ZANTH_QA_PROPERTY(std::optional<QSizeF>, sizeReactions, SizeReactions)
    ZANTH_QA_PROPERTY(bool, isShowActions, IsShowActions)
    ZANTH_QA_PROPERTY(bool, isCollapsedReaction, IsCollapsedReaction)
    ZANTH_QA_PROPERTY(bool, isShowReactions, IsShowReactions)
    // Computed.
    ZANTH_QA_PROPERTY(std::optional<QPointF>, positionActivator, PositionActivator)
    ZANTH_QA_PROPERTY(std::optional<QPointF>, positionActions, PositionActions)
    ZANTH_QA_PROPERTY(std::optional<QPointF>, positionReactions, PositionReactions)
#undef ZANTH_QA_PROPERTY

public:
    // The placement rules, on plain numbers, for the computed positions.
    struct Geometry {
        std::optional<QPointF> activator; // A
        QSizeF activatorSize;             // S
        QSizeF screen;                    // W, H
        std::optional<QSizeF> actions;
        QSizeF reactions;
        QPointF offset;
        double topInset = 0;
    };
    static std::optional<QPointF> placeActions(const Geometry& g);
    static std::optional<QPointF> placeReactions(const Geometry& g);

Q_SIGNALS:
    // The closing sequence has ended and the overlay is gone.
    void overlayClosed();

private:
    void removeOverlay(bool immediate = false);
    void finishClosing(quint64 generation);
    void openingFrameEnd(quint64 generation);
    // Runs fn after ms (at once for 0) unless a newer opening or closing started meanwhile.
    void after(int ms, quint64 generation, std::function<void()> fn);
    void measureLater(std::function<void()> fn);
    std::optional<QSizeF> measure(const std::function<std::optional<QSizeF>()>& f) const;

    QList<ZanthQuickActionData> m_actions;
    bool m_isReactions;
    QPointF m_actionsOffset;
    std::function<void(const QString&)> m_onSelectReaction;
    Environment m_env;
    Measure m_measure;
    std::function<std::shared_ptr<OverlayEntry>()> m_overlayFactory;
    std::shared_ptr<OverlayEntry> m_entry;

    ThresholdTrackerState m_thresholdTracker;
    ZanthScaleWrapperStateLocal m_scaleWrapperState;
    QProperty<double> m_topInset{kInsetExtra};
    double m_bottomInset = kInsetExtra;
    QVariantAnimation* m_scrollAnimation = nullptr;
    double m_lastScrollValue = 0;
    bool m_isInitialized = false;
    // Each opening and each closing starts a new one; timed steps of an older one are dropped.
    quint64 m_generation = 0;
    Lifetime m_lifetime;
};

} // namespace zanth
