/*
 * Runs one tour at a time as a small state machine: initialize collects the steps, start shows the
 * first, next and prev move, and finish records the tour and clears everything. Each step change
 * goes through reBuild, which puts up the background, waits for its layout, measures the focus and
 * then chains the animations. This work is spread over timers and animation ends, so each deferred
 * part remembers m_generation and does nothing once the number has moved on. The overlay reads the
 * results from the bindable properties.
 */
#include "intro_state.h"

#include "zanth_common/services/settings/settings.h"
#include "zanth_common/stores/base/property_batch.h"
#include "zanth_common/stores/settings/user_service_settings_state.h"
#include "zanth_common/ui/kit/zanth_overlay_host.h"
#include "zanth_common/utils/async/spawn.h"
#include "zanth_core/intro/intro_tours.h"

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <boost/json/value.hpp>

#include <cmath>

namespace zanth::intro {

namespace {

QString rrectText(const IntroRRect& r) {
    return QStringLiteral("RRect(%1, %2, %3, %4, r %5)")
        .arg(r.rect.left()).arg(r.rect.top()).arg(r.rect.width()).arg(r.rect.height()).arg(r.radius);
}

} // namespace

IntroState::IntroState(Collaborators collaborators, QObject* parent)
    : QObject(parent), m_c(std::move(collaborators)) {
    if (!m_c.versions)
        m_c.versions = [](IntroModule module) { return programIntroVersions(module); };
}

// The overlay leaves before the views are deleted, since it shows them in its own layers.
IntroState::~IntroState() {
    ++m_generation;
    removeOverlay();
    delete m_substrate.value();
    delete m_main.value();
}

IntroStepPtr IntroState::currentStep() const {
    const int index = m_current.value();
    return index >= 0 && index < m_steps.size() ? m_steps[index] : nullptr;
}

boost::json::object IntroState::introsComplete() const {
    return m_c.settings ? m_c.settings->introsCompleted() : boost::json::object();
}

// Accepts each form a version may be stored in: 3, 3.0 and the text "3" all give 3, while 3.5,
// "abc" and a missing key give 0.
int IntroState::completedVersion(const boost::json::object& map, IntroModule module) {
    const std::string key = introModuleKey(module).toStdString();
    const boost::json::value* value = map.if_contains(key);
    if (!value)
        return 0;
    if (value->is_int64())
        return int(value->as_int64());
    if (value->is_uint64())
        return int(value->as_uint64());
    if (value->is_double()) {
        const double d = value->as_double();
        return std::isfinite(d) && d == std::trunc(d) ? int(d) : 0;
    }
    if (value->is_string()) {
        bool ok = false;
        const int parsed = QString::fromUtf8(value->as_string().data(), qsizetype(value->as_string().size())).toInt(&ok);
        return ok ? parsed : 0;
    }
    return 0;
}

bool IntroState::checkStartIntro(IntroModule module) const {
    const boost::json::object map = introsComplete();
    if (!map.contains(introModuleKey(module).toStdString()))
        return true;
    // Compared for equality, not order, so a stored version higher than the module's also counts
    // as not completed.
    return completedVersion(map, module) != introModuleVersion(module);
}

// Contains no co_await and so runs to its end within the call; start and the replay rely on that.
// The animations are made anew, which also drops the connections of the old ones.
QCoro::Task<void> IntroState::initialize(IntroModule module, bool showAll) {
    m_module = module;
    setUpIntro(showAll);
    stopAnimations();
    delete m_focusAnimation;
    delete m_fadeAnimation;
    m_focusAnimation = new QVariantAnimation(this);
    m_fadeAnimation = new QVariantAnimation(this);
    for (QVariantAnimation* animation : {m_focusAnimation, m_fadeAnimation}) {
        animation->setDuration(kAnimationMs);
        animation->setStartValue(0.0);
        animation->setEndValue(1.0);
    }
    connect(m_focusAnimation, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& value) { m_focusProgress = value.toDouble(); });
    connect(m_fadeAnimation, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& value) { m_fadeProgress = value.toDouble(); });
    co_return;
}

void IntroState::setUpIntro(bool showAll) {
    const int seen = showAll ? 0 : completedVersion(introsComplete(), m_module);
    const IntroVersions versions = m_c.versions(m_module);
    QList<IntroStepPtr> steps;
    // The completed version is the index of the first unseen one: with 2 stored and four versions,
    // the steps of versions[2] and versions[3] are joined. When all are seen the list stays empty
    // and start does nothing.
    for (int version = std::max(seen, 0); version < versions.size(); ++version)
        steps += versions[version];
    m_steps = steps;
}

void IntroState::start(QWidget* context, std::function<void()> callbackFinish, int indexStartStep,
                       std::optional<int> indexEndStep) {
    if (m_steps.isEmpty())
        return;
    if (!m_focusAnimation) {
        auto initializing = initialize(m_module, false);
        Q_UNUSED(initializing);
    }
    // A second start replaces the tour shown, never stacks another overlay over it.
    removeOverlay();
    {
        PropertyBatch batch;
        m_callbackFinish = std::move(callbackFinish);
        m_context = context;
        // A start index outside the list is moved to its nearest end: 9 in a tour of six steps
        // shows step 5.
        m_current = std::clamp(indexStartStep, 0, int(m_steps.size()) - 1);
        m_startIndex = indexStartStep;
        m_endIndex = indexEndStep;
        m_running = true;
        // Done before the overlay is inserted, so that its view finds the first background already
        // in place.
        reBuild(true);
    }
    QWidget* window = context ? context->window() : nullptr;
    ZanthOverlayHost* host = window ? window->findChild<ZanthOverlayHost*>() : nullptr;
    QPointer<IntroState> self(this);
    auto view = m_c.overlayView;
    m_entry = std::make_shared<WidgetOverlayEntry>([self, view]() -> QWidget* {
        return self && view ? view(*self) : nullptr;
    });
    // Without a host or a view the tour still runs and can be stepped and finished, but nothing is
    // shown.
    if (host && view)
        host->insert(*m_entry);
}

void IntroState::afterFrame(std::function<void()> work) {
    // The number is taken when the work is queued; a step change, finish, retake or logout before
    // the timer fires raises m_generation and the work is dropped.
    const quint64 generation = m_generation;
    QTimer::singleShot(0, this, [this, generation, work = std::move(work)] {
        if (generation != m_generation || !m_running)
            return;
        // The new background is shown and laid out before its element is measured.
        QCoreApplication::sendPostedEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        work();
    });
}

void IntroState::setSubstrate(QWidget* view) {
    QWidget* old = m_substrate.value();
    // The property moves to the new view first, so its observers can let go of the old one before
    // it is deleted. Deletion waits for the event loop, because the call may come from inside the
    // old view's own event.
    m_substrate = view;
    if (old && old != view)
        old->deleteLater();
}

void IntroState::setMain(QWidget* view) {
    QWidget* old = m_main.value();
    m_main = view;
    if (old && old != view)
        old->deleteLater();
}

// Builds the background again along with the bubble, although reBuild has already made one for
// measuring. A step's builders therefore run more than once each time it is shown.
void IntroState::buildLayers() {
    const IntroStepPtr step = currentStep();
    if (!step)
        return;
    setSubstrate(step->substrateBuilder ? step->substrateBuilder(*this) : nullptr);
    setMain(step->mainLayerBuilder ? step->mainLayerBuilder(*this) : nullptr);
}

// Moves one of the two progress values from where it stands now to the target, then calls done.
// Starting from the current value avoids a jump when a running animation is cut short.
void IntroState::animate(QVariantAnimation& animation, double to, int ms, std::function<void()> done) {
    animation.stop();
    // Both animations are reused for each step, so the previous connection must go or an earlier
    // done would run again with this one.
    disconnect(&animation, &QVariantAnimation::finished, this, nullptr);
    const double from = &animation == m_focusAnimation ? m_focusProgress.value() : m_fadeProgress.value();
    animation.setStartValue(from);
    animation.setEndValue(to);
    animation.setDuration(ms);
    const quint64 generation = m_generation;
    connect(&animation, &QVariantAnimation::finished, this, [this, generation, done] {
        if (generation == m_generation && m_running && done)
            done();
    });
    if (from == to) {
        // Nothing to move: the next part follows at once.
        if (done)
            QTimer::singleShot(0, this, [this, generation, done] {
                if (generation == m_generation && m_running)
                    done();
            });
        return;
    }
    animation.start();
}

// Shows the current step in two stages: the background now, and after a frame the measuring and
// the animations. A usual change takes 150 ms to fade the bubble out, 300 ms to move the hole and
// 300 ms to fade the new bubble in.
void IntroState::reBuild(bool isStart, bool isPrev) {
    ++m_generation;
    const IntroStepPtr step = currentStep();
    if (!step)
        return;
    setSubstrate(step->substrateBuilder ? step->substrateBuilder(*this) : nullptr);
    m_measurePending = true;
    afterFrame([this, isStart, isPrev] {
        m_measurePending = false;
        const IntroStepPtr step = currentStep();
        if (!step)
            return;
        // Only the laid-out background can tell whether the step applies. A skipped step passes on
        // in the direction the user was going, so going back does not bounce forward onto the step
        // just left.
        if (step->skipStep(m_substrate.value())) {
            setSubstrate(nullptr);
            afterFrame([this, isPrev] {
                if (isPrev)
                    prev();
                else
                    next();
            });
            return;
        }
        const IntroRRect focus = step->focusBuilder ? step->focusBuilder(*this) : IntroRRect{};
        PropertyBatch batch;
        if (isStart) {
            m_fadeAnimation->stop();
            // With the fade already at 0, the fade-out below has nothing to move and the hole
            // starts growing almost at once.
            m_fadeProgress = 0;
            // The hole grows out of the element's centre.
            m_previousFocus = {QRectF(focus.rect.center(), QSizeF(5, 5)), 0};
            buildLayers();
        } else {
            // The old target becomes the starting point before m_focus changes. With the progress
            // set to 0 below, holeNow keeps giving the old hole until the bubble has faded out.
            m_previousFocus = m_focus.value();
        }
        m_focusAnimation->stop();
        m_focus = focus;
        m_focusProgress = 0;
        animate(*m_fadeAnimation, 0, kFadeOutMs, [this] {
            buildLayers();
            animate(*m_focusAnimation, 1, kAnimationMs, [this] {
                animate(*m_fadeAnimation, 1, kAnimationMs, {});
            });
        });
    });
}

void IntroState::next() {
    if (!m_running)
        return;
    const int index = m_current.value();
    // The end index is exclusive: with an end of 5, step 4 is the last shown and next from it
    // finishes the tour.
    const bool mayAdvance = !m_endIndex.value() || index + 1 < *m_endIndex.value();
    if (mayAdvance && index < m_steps.size() - 1) {
        PropertyBatch batch;
        m_current = index + 1;
        reBuild();
        return;
    }
    finish();
}

void IntroState::prev() {
    if (!m_running)
        return;
    const int index = m_current.value();
    // The start index is inclusive: with a start of 2, prev from step 2 finishes the tour instead
    // of showing step 1.
    const bool mayGoBack = !m_startIndex.value() || index - 1 >= *m_startIndex.value();
    if (mayGoBack && index > 0) {
        PropertyBatch batch;
        m_current = index - 1;
        reBuild(false, true);
        return;
    }
    finish();
}

// Reached from the last step and also by going back from the first, so both ways record the tour
// and call the callback.
void IntroState::finish() {
    if (!m_running)
        return;
    ++m_generation;
    stopAnimations();
    std::function<void()> callback;
    {
        PropertyBatch batch;
        setMain(nullptr);
        setSubstrate(nullptr);
        m_focus = IntroRRect{};
        m_previousFocus = IntroRRect{};
        spawn(this, markComplete(), "IntroState::markComplete");
        removeOverlay();
        // Moved out so that it can run after the state is cleared; a moved-from function has no
        // defined content, hence the explicit null.
        callback = std::move(m_callbackFinish);
        m_callbackFinish = nullptr;
        m_current = 0;
        m_endIndex = std::nullopt;
        m_startIndex = std::nullopt;
        m_steps.clear();
        m_running = false;
    }
    // Called last, with the tour no longer running, so the callback may close the page or start
    // another tour without meeting leftovers of this one.
    if (callback)
        callback();
}

// Sends the version to the user's service settings as text and puts it in the local map as a
// number from the reply handler. A tour already recorded at its present version is not sent again.
QCoro::Task<void> IntroState::markComplete() {
    if (!checkStartIntro(m_module))
        co_return;
    UserServiceSettingsState* service = m_c.userServiceSettings ? m_c.userServiceSettings() : nullptr;
    if (!service)
        co_return;
    const IntroModule module = m_module;
    const QString key = introModuleKey(module);
    const int version = introModuleVersion(module);
    QPointer<IntroState> self(this);
    // The session is compared here and not the generation, because finish and later tours raise
    // the generation while the same user's record is still on its way.
    const quint64 session = m_session;
    auto saving = service->changeSetting(QStringLiteral("INTRO"), key,
                                         boost::json::value(QString::number(version).toStdString()),
                                         [self, key, version, session] {
                                             if (!self || !self->m_c.settings || self->m_session != session)
                                                 return;
                                             // The map is read afresh when the reply comes, so
                                             // tours recorded in the meantime are kept.
                                             boost::json::object map = self->introsComplete();
                                             map[key.toStdString()] = version;
                                             self->m_c.settings->setIntrosCompleted(std::move(map));
                                         });
    co_await std::move(saving);
}

void IntroState::retake() {
    if (!m_running)
        return;
    const IntroStepPtr step = currentStep();
    if (!step || !m_substrate.value() || m_measurePending)
        return;
    // Cancels the rest of a running animation chain; the step is put straight into its final state
    // instead.
    ++m_generation;
    // Lets the background take its new size before the focus is measured on it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    const IntroRRect focus = step->focusBuilder ? step->focusBuilder(*this) : IntroRRect{};
    PropertyBatch batch;
    stopAnimations();
    // Both ends of the hole's way are the same and the progress is 1, so the hole stands at the
    // new place without moving.
    m_previousFocus = focus;
    m_focus = focus;
    m_focusProgress = 1;
    m_fadeProgress = 1;
    setMain(step->mainLayerBuilder ? step->mainLayerBuilder(*this) : nullptr);
}

// Clears the same state as finish but neither records the tour nor calls its callback. The raised
// session number makes replies still under way leave the local map alone.
QCoro::Task<void> IntroState::dispose() {
    ++m_generation;
    ++m_session;
    stopAnimations();
    removeOverlay();
    {
        PropertyBatch batch;
        setMain(nullptr);
        setSubstrate(nullptr);
        m_focus = IntroRRect{};
        m_previousFocus = IntroRRect{};
        m_current = 0;
        m_startIndex = std::nullopt;
        m_endIndex = std::nullopt;
        m_steps.clear();
        m_callbackFinish = nullptr;
        m_running = false;
    }
    // Sent after the clearing, so a replay page that closes on it finds no running tour.
    Q_EMIT disposed();
    co_return;
}

void IntroState::stopAnimations() {
    if (m_focusAnimation)
        m_focusAnimation->stop();
    if (m_fadeAnimation)
        m_fadeAnimation->stop();
}

void IntroState::removeOverlay() {
    if (!m_entry)
        return;
    // Announced while the entry still exists, so the view can stop following the store before it
    // is removed.
    Q_EMIT overlayRemoved();
    m_entry->remove();
    m_entry.reset();
}

QRectF IntroState::boxOf(const QString& key) const {
    return keyedBox(m_substrate.value(), key);
}

QSizeF IntroState::screenSize() const {
    // The window the tour was started over comes first; the background's own size serves when that
    // window is gone or was never given.
    if (m_context && m_context->window())
        return m_context->window()->size();
    if (m_substrate.value())
        return m_substrate.value()->size();
    return {};
}

QString IntroState::toString() const {
    const IntroStepPtr step = currentStep();
    return QStringLiteral("currentStepIndex: %1\nrRectFocus: %2\nsubstrateLayer: %3\nmainLayer: %4\ncurrentStep: %5")
        .arg(m_current.value())
        .arg(rrectText(m_focus.value()))
        .arg(m_substrate.value() ? m_substrate.value()->objectName() : QStringLiteral("none"))
        .arg(m_main.value() ? m_main.value()->objectName() : QStringLiteral("none"))
        .arg(step ? step->targetKey : QStringLiteral("none"));
}

} // namespace zanth::intro
