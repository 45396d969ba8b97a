#pragma once

#include "zanth_common/models/intro/intro_module.h"
#include "zanth_core/intro/intro_step.h"

#include <QCoroTask>
#include <boost/json/object.hpp>
#include <QObject>
#include <QPointer>
#include <QProperty>
#include <QVariantAnimation>

#include <functional>
#include <memory>
#include <optional>

namespace zanth {
class Settings;
class UserServiceSettingsState;
class WidgetOverlayEntry;
} // namespace zanth

namespace zanth::intro {

// The tour that runs now, one at a time for the whole program: its steps, the step shown, the
// hole's way from the last focus to the new one, the background screen and the bubble of the
// step, and the record of completed tours.
class IntroState : public QObject {
    Q_OBJECT
public:
    struct Collaborators {
        Settings* settings = nullptr; // the map of completed tours; required
        std::function<UserServiceSettingsState*()> userServiceSettings;
        // The tour's versions; none: the program's own tours.
        std::function<IntroVersions(IntroModule)> versions;
        // The overlay's view over this store; none: a running tour shows nothing.
        std::function<QWidget*(IntroState&)> overlayView;
    };

    static constexpr int kAnimationMs = 300;
    static constexpr int kFadeOutMs = 150;

    explicit IntroState(Collaborators collaborators, QObject* parent = nullptr);
    ~IntroState() override;

    IntroModule introModule() const { return m_module; }
    const QList<IntroStepPtr>& steps() const { return m_steps; }
    int currentStepIndex() const { return m_current.value(); }
    QBindable<int> bindableCurrentStepIndex() { return &m_current; }
    std::optional<int> startStepIndex() const { return m_startIndex.value(); }
    std::optional<int> endStepIndex() const { return m_endIndex.value(); }
    IntroRRect rRectFocus() const { return m_focus.value(); }
    QBindable<IntroRRect> bindableRRectFocus() { return &m_focus; }
    IntroRRect previousRRectFocus() const { return m_previousFocus; }
    // The views of the step shown; null while there is none. The overlay takes them into its
    // layers; the store deletes each when it is replaced.
    QWidget* substrateLayer() const { return m_substrate.value(); }
    QBindable<QWidget*> bindableSubstrateLayer() { return &m_substrate; }
    QWidget* mainLayer() const { return m_main.value(); }
    QBindable<QWidget*> bindableMainLayer() { return &m_main; }
    // 0..1: the hole's way from the previous focus; the bubble's opacity.
    double focusProgress() const { return m_focusProgress.value(); }
    QBindable<double> bindableFocusProgress() { return &m_focusProgress; }
    double fadeProgress() const { return m_fadeProgress.value(); }
    QBindable<double> bindableFadeProgress() { return &m_fadeProgress; }
    // The hole now, on its way from the previous focus to the new one.
    IntroRRect holeNow() const { return IntroRRect::lerp(m_previousFocus, m_focus.value(), m_focusProgress.value()); }
    IntroStepPtr currentStep() const;
    QWidget* startContext() const { return m_context; }
    bool isRunning() const { return m_running; }
    WidgetOverlayEntry* overlayEntry() const { return m_entry.get(); }

    // The version completed of each tour, by its key.
    boost::json::object introsComplete() const;
    // The version stored for the module: 0 when missing or not a whole number.
    static int completedVersion(const boost::json::object& map, IntroModule module);
    bool checkStartIntro(IntroModule module) const;

    QCoro::Task<void> initialize(IntroModule module = IntroModule::messenger, bool showAll = false);
    void setUpIntro(bool showAll);
    // Shows the set-up tour over the window of the context; nothing when no step is set up. A
    // tour already running goes first.
    void start(QWidget* context, std::function<void()> callbackFinish = {}, int indexStartStep = 0,
               std::optional<int> indexEndStep = std::nullopt);
    void next();
    void prev();
    void finish();
    QCoro::Task<void> markComplete();
    // The window changed its size: the step's focus and layers again, at once.
    void retake();
    // Logout: the animations stop and a shown overlay goes; nothing is recorded.
    QCoro::Task<void> dispose();

    // The box of the element named key on the step's background screen, in window coordinates.
    QRectF boxOf(const QString& key) const;
    // The size of the screen the tour runs over.
    QSizeF screenSize() const;

    QString toString() const;

Q_SIGNALS:
    // The overlay shown is taken away: it follows the store no longer.
    void overlayRemoved();
    // Logout: whatever a tour was shown over goes too.
    void disposed();

private:
    void reBuild(bool isStart = false, bool isPrev = false);
    void afterFrame(std::function<void()> work);
    void setSubstrate(QWidget* view);
    void setMain(QWidget* view);
    void buildLayers();
    void animate(QVariantAnimation& animation, double to, int ms, std::function<void()> done);
    void removeOverlay();
    void stopAnimations();

    Collaborators m_c;
    IntroModule m_module = IntroModule::messenger;
    QList<IntroStepPtr> m_steps;
    QProperty<int> m_current{0};
    QProperty<std::optional<int>> m_startIndex;
    QProperty<std::optional<int>> m_endIndex;
    QProperty<IntroRRect> m_focus;
    IntroRRect m_previousFocus;
    QProperty<QWidget*> m_substrate{nullptr};
    QProperty<QWidget*> m_main{nullptr};
    QProperty<double> m_focusProgress{0};
    QProperty<double> m_fadeProgress{0};
    QPointer<QWidget> m_context;
    std::shared_ptr<WidgetOverlayEntry> m_entry;
    std::function<void()> m_callbackFinish;
    QVariantAnimation* m_focusAnimation = nullptr;
    QVariantAnimation* m_fadeAnimation = nullptr;
    bool m_running = false;
    // Counts the step changes: deferred work of an older step does nothing.
    quint64 m_generation = 0;
    // A step waits for its picture's first frame before it is measured; until then a resize has
    // nothing to retake and must not cancel that measuring.
    bool m_measurePending = false;
    // Counts logouts: a record whose reply comes after one belongs to the user who left.
    quint64 m_session = 0;
};

} // namespace zanth::intro
