/*
 * Plays pages of slides on a timer and lets the mouse pause, step or drag through them. Ticks add
 * to m_elapsed until next() moves to another slide, turns to another page or finishes; showSlide
 * sets the position and build() recreates the slide's widgets through the factories. Code that
 * changes a condition for running calls updateTimer, the one place that starts the ticker. A page
 * turn hides the live widgets and paints two snapshots instead, driven either by m_turn or by a
 * drag, and endTurn brings the widgets back.
 */
#include "story_paged_view.h"

#include "zanth_common/ui/theme/stories_styles.h"

#include <QPointer>
#include <QMouseEvent>
#include <QPainter>
#include <QTransform>

#include <algorithm>
#include <cmath>

namespace zanth::stories {

namespace {

// Packs the page into the high 32 bits and the slide into the low 32: page 2, slide 3 gives 2 *
// 4294967296 + 3 = 8589934595. Going through quint32 keeps a negative slide from spilling into the
// page half.
quint64 slideKey(int page, int slide) { return (quint64(quint32(page)) << 32) | quint32(slide); }

// The row of bars, one a slide: grey track, white fill.
class ProgressBars final : public QWidget {
public:
    explicit ProgressBars(StoryPagedView* view) : QWidget(view), m_view(view) {
        // Presses on the bars fall through to the view, so they hold and tap like the rest of the
        // slide.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setObjectName(QStringLiteral("StoryProgressBars"));
    }

protected:
    void paintEvent(QPaintEvent*) override {
        const int count = m_view->slideCount(m_view->currentPage());
        if (count <= 0)
            return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        constexpr double gap = 4;
        // The gaps come off first. For a width of 300 and 4 slides each bar is (300 - 12) / 4 = 72
        // wide, and they start at 0, 76, 152 and 228.
        const double each = (width() - gap * (count - 1)) / count;
        for (int i = 0; i < count; ++i) {
            const QRectF track(i * (each + gap), 0, each, height());
            painter.setBrush(QColor::fromRgba(kStoriesStyle.barTrack));
            painter.drawRoundedRect(track, height() / 2.0, height() / 2.0);
            const double fill = m_view->barFill(i);
            if (fill > 0) {
                painter.setBrush(QColor::fromRgba(kStoriesStyle.barFill));
                painter.drawRoundedRect(QRectF(track.left(), 0, track.width() * fill, height()), height() / 2.0,
                                        height() / 2.0);
            }
        }
    }

private:
    StoryPagedView* m_view;
};

} // namespace

StoryPagedView::StoryPagedView(Settings settings, QWidget* parent) : QWidget(parent), m_settings(std::move(settings)) {
    setObjectName(QStringLiteral("StoryPagedView"));
    // Qt will not clear the background, so paintEvent must cover the whole rectangle; both of its
    // branches begin with a full fill.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // With no pages the upper bound would be -1, and std::clamp needs its bounds in order; the
    // inner max keeps it at 0. An initial page of 5 among 3 pages becomes 2.
    m_page = std::clamp(m_settings.initialPage, 0, std::max(0, pageCount() - 1));
    m_bars = new ProgressBars(this);
    m_turn.setDuration(int(turnDuration.count()));
    m_turn.setEasingCurve(QEasingCurve::InOutCubic);
    m_turn.setStartValue(0.0);
    m_turn.setEndValue(1.0);
    connect(&m_turn, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        m_turnValue = value.toDouble();
        update();
    });
    // Emitted when the turn has run to its end, with the state already Stopped, so endTurn's
    // updateTimer no longer sees a turn. A stop() partway does not emit it.
    connect(&m_turn, &QVariantAnimation::finished, this, [this] {
        endTurn();
    });
    build();
}

StoryPagedView::~StoryPagedView() {
    // A slide's picture tells this view when it goes; the slides go here, while the view is
    // whole, not after its members, when QWidget's destructor would delete them.
    m_completed = true;
    m_ticker.reset();
    // Deleting changes children(), so the list is gathered first. The QPointers turn null if
    // deleting one widget takes another with it, and deleting null does nothing.
    QList<QPointer<QObject>> slides;
    for (QObject* child : children())
        if (child->isWidgetType())
            slides << child;
    for (const QPointer<QObject>& slide : slides)
        delete slide.data();
}

// A page out of range counts as having no slides, so callers need no check of their own.
int StoryPagedView::slideCount(int page) const {
    return page >= 0 && page < pageCount() ? m_settings.slideCounts[page] : 0;
}

double StoryPagedView::progress() const {
    // 1750 ms of 7000 gives 0.25. A zero duration counts as full, which avoids dividing by zero.
    const double total = double(m_settings.slideDuration.count());
    return total > 0 ? std::clamp(double(m_elapsed.count()) / total, 0.0, 1.0) : 1.0;
}

double StoryPagedView::barFill(int slide) const {
    if (slide < m_slide)
        return 1;
    if (slide > m_slide)
        return 0;
    return progress();
}

void StoryPagedView::setPaused(bool paused) {
    m_paused = paused;
    updateTimer();
}

// The marks form a set, not a count: after two calls with true, a single false releases the slide.
// Any page and slide may be marked, but updateTimer looks only at the current one.
void StoryPagedView::setSlideLoading(int page, int slide, bool loading) {
    if (loading)
        m_loadingSlides.insert(slideKey(page, slide));
    else
        m_loadingSlides.remove(slideKey(page, slide));
    updateTimer();
}

bool StoryPagedView::isSlideLoading(int page, int slide) const { return m_loadingSlides.contains(slideKey(page, slide)); }

// Tries the next slide, then the next page, then finishes. The ticker and a tap on the right half
// both come through here.
void StoryPagedView::next() {
    if (m_completed || pageCount() == 0)
        return;
    if (m_slide + 1 < slideCount(m_page)) {
        showSlide(m_page, m_slide + 1);
        return;
    }
    if (m_page + 1 < pageCount()) {
        turnTo(m_page + 1, true);
        return;
    }
    finish();
}

void StoryPagedView::previous() {
    if (m_completed || pageCount() == 0)
        return;
    if (m_slide > 0) {
        showSlide(m_page, m_slide - 1);
        return;
    }
    // Going back enters the earlier page at its last slide: from page 1, slide 0, a page 0 with 3
    // slides opens at slide 2.
    if (m_page > 0) {
        turnTo(m_page - 1, false);
        return;
    }
    // The first slide of the first page starts over.
    m_elapsed = std::chrono::milliseconds{0};
    m_bars->update();
    updateTimer();
}

void StoryPagedView::jumpToPage(int page) {
    if (page < 0 || page >= pageCount() || page == m_page)
        return;
    turnTo(page, page > m_page);
}

// The view paints a turn itself, beneath its children, so they have to be hidden for the turn to
// be seen. Background and overlay may be null.
void StoryPagedView::setLiveShown(bool shown) {
    for (QWidget* child : {m_background, m_bars, m_overlay})
        if (child)
            child->setVisible(shown);
}

// Ends both a finished turn and a drag that was let go too early. Clearing the snapshots matters
// beyond memory: turnTo takes a fresh picture of the leaving page only when m_fromShot is null.
void StoryPagedView::endTurn() {
    // The snapshots go and the live slide returns.
    m_fromShot = {};
    m_toShot = {};
    setLiveShown(true);
    update();
    updateTimer();
}

void StoryPagedView::finish() {
    // The last slide stays on show, full.
    m_completed = true;
    // A full elapsed time makes progress() return 1, so the last bar is drawn complete even when
    // next() was called early.
    m_elapsed = m_settings.slideDuration;
    m_ticker.reset();
    m_bars->update();
    if (m_settings.onComplete)
        m_settings.onComplete();
}

// Recreates the widgets for m_page and m_slide, which must be set beforehand. The pointers are
// nulled because a factory may be empty or the page may have no slides, and nothing new would then
// replace the deleted widgets.
void StoryPagedView::build() {
    delete m_background;
    delete m_overlay;
    m_background = nullptr;
    m_overlay = nullptr;
    if (slideCount(m_page) > 0) {
        if (m_settings.makeBackground)
            m_background = m_settings.makeBackground(m_page, m_slide, this);
        if (m_settings.makeOverlay)
            m_overlay = m_settings.makeOverlay(m_page, m_slide, this);
    }
    if (m_background) {
        m_background->setAttribute(Qt::WA_TransparentForMouseEvents);
        m_background->lower();
        m_background->show();
    }
    // Raising the bars and then the overlay gives the stacking order: background, bars, overlay.
    m_bars->raise();
    if (m_overlay) {
        m_overlay->raise();
        m_overlay->show();
    }
    layoutChildren();
}

void StoryPagedView::layoutChildren() {
    if (m_background)
        m_background->setGeometry(rect());
    if (m_overlay)
        m_overlay->setGeometry(rect());
    // A view 400 wide gets bars 384 wide; below 16 the width stops at 0 instead of going negative.
    m_bars->setGeometry(barInset, barInset, std::max(0, width() - 2 * barInset), barHeight);
}

void StoryPagedView::showSlide(int page, int slide, bool resetTimer) {
    // Compared before m_page is overwritten. The callback runs after build(), so its receiver
    // finds the new page's widgets in place.
    const bool pageChanged = page != m_page;
    m_page = page;
    m_slide = std::clamp(slide, 0, std::max(0, slideCount(page) - 1));
    if (resetTimer)
        m_elapsed = std::chrono::milliseconds{0};
    build();
    m_bars->update();
    if (pageChanged && m_settings.onPageChanged)
        m_settings.onPageChanged(page);
    updateTimer();
}

void StoryPagedView::turnTo(int page, bool forward, double from) {
    m_ticker.reset();
    // With nothing on screen to animate, the page changes at once. Both paths open the first slide
    // going forward and the last going back.
    if (!isVisible() || width() <= 0 || height() <= 0) {
        showSlide(page, forward ? 0 : std::max(0, slideCount(page) - 1));
        return;
    }
    // A released drag already holds the leaving picture. Otherwise it must be taken now, because
    // showSlide deletes the widgets it shows.
    if (m_fromShot.isNull())
        m_fromShot = grab();
    showSlide(page, forward ? 0 : std::max(0, slideCount(page) - 1));
    m_toShot = grab();
    setLiveShown(false);
    m_turnForward = forward;
    m_turn.stop();
    // A drag released at 0.4 goes on from 0.4 to 1 without a jump, still over the full duration.
    // m_turnValue is set too, so a paint before the first animation step is right.
    m_turn.setStartValue(from);
    m_turnValue = from;
    m_turn.start();
}

void StoryPagedView::updateTimer() {
    // Each condition blocks on its own: releasing a press does not resume a view paused through
    // setPaused. Stopping leaves m_elapsed alone, so the slide later continues where it was.
    const bool run = !m_completed && !m_paused && !m_held && !isTurning() && m_visible && slideCount(m_page) > 0 &&
                     !isSlideLoading(m_page, m_slide);
    if (!run) {
        m_ticker.reset();
        return;
    }
    // A running ticker is kept, so repeated calls do not restart the current interval.
    if (!m_ticker)
        m_ticker = timers::periodic(tick, [this] { onTick(); });
}

void StoryPagedView::onTick() {
    // Time is counted in ticks, not read from a clock: 7000 ms takes 140 ticks of 50 ms.
    m_elapsed += tick;
    m_bars->update();
    if (m_elapsed >= m_settings.slideDuration)
        next();
}

void StoryPagedView::paintTurn(QPainter& painter, const QRect& area, const QPixmap& from, const QPixmap& to, double t,
                               bool forward) {
    painter.fillRect(area, QColor::fromRgba(kStoriesStyle.stage));
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    const double w = area.width();
    const double h = area.height();
    // The leaving face swings away about the shared edge while the coming one swings in. A face
    // under a perspective is drawn as narrow upright strips, each a plain scaled copy: a column
    // keeps its place and height exactly at every strip's edges, and a scaled copy runs on the
    // painting thread at a fraction of a perspective draw's cost, which waits for worker threads
    // that a busy machine does not have to spare.
    const auto face = [&](const QPixmap& shot, double angle, double shift, double pivotX, double veil) {
        if (shot.isNull() || w <= 0 || h <= 0)
            return;
        // These calls act on a point in reverse order: the pivot moves to the origin, the face
        // rotates about it, then everything moves into place. The pivot column therefore stays
        // where shift puts it, whatever the angle.
        QTransform transform;
        transform.translate(area.left() + shift + pivotX, area.top() + h / 2);
        transform.rotate(angle, Qt::YAxis);
        transform.translate(-pivotX, -h / 2);
        // Snapshots can have more pixels than the area has points: 800 pixels over 400 points
        // gives 2.
        const double toShotX = shot.width() / w;
        // True at an angle of 0, as for the leaving face at t = 0 and the coming one at t = 1.
        if (transform.type() <= QTransform::TxTranslate) {
            // A face at rest is one copy.
            painter.drawPixmap(transform.mapRect(QRectF(0, 0, w, h)), shot, QRectF(shot.rect()));
        } else {
            for (double x0 = 0; x0 < w; x0 += turnStripWidth) {
                const double x1 = std::min(w, x0 + turnStripWidth);
                const QPointF topLeft = transform.map(QPointF(x0, 0));
                const QPointF topRight = transform.map(QPointF(x1, 0));
                const QPointF bottomLeft = transform.map(QPointF(x0, h));
                const QPointF bottomRight = transform.map(QPointF(x1, h));
                // Whole pixels, the same for neighbours: no seam and no overlap between strips.
                const int left = int(std::lround(std::min(topLeft.x(), topRight.x())));
                const int right = int(std::lround(std::max(topLeft.x(), topRight.x())));
                // A strip is drawn as a plain rectangle, so the slanted top and bottom are
                // averaged across its two sides.
                const int top = int(std::lround((topLeft.y() + topRight.y()) / 2));
                const int bottom = int(std::lround((bottomLeft.y() + bottomRight.y()) / 2));
                // A foreshortened strip can round to nothing: edges at 299.6 and 300.3 both become
                // 300.
                if (right <= left || bottom <= top)
                    continue;
                const int shotLeft = int(std::lround(x0 * toShotX));
                const int shotRight = int(std::lround(x1 * toShotX));
                painter.drawPixmap(QRect(left, top, right - left, bottom - top), shot,
                                   QRect(shotLeft, 0, std::max(1, shotRight - shotLeft), shot.height()));
            }
        }
        // Darkens the face along its true slanted outline. Only the leaving face gets a veil,
        // growing with t.
        if (veil > 0) {
            QColor shade = QColor::fromRgba(kStoriesStyle.stage);
            shade.setAlpha(int(std::clamp(veil, 0.0, 1.0) * kStoriesStyle.turnVeilAlpha));
            const QPolygonF outline{transform.map(QPointF(0, 0)), transform.map(QPointF(w, 0)),
                                    transform.map(QPointF(w, h)), transform.map(QPointF(0, h))};
            painter.save();
            painter.setPen(Qt::NoPen);
            painter.setBrush(shade);
            painter.drawPolygon(outline);
            painter.restore();
        }
    };
    // Both faces meet at one moving edge. Forward with w = 400 and t = 0.25, shift is -100 and
    // angle 7.5: the leaving face pivots on its right edge at -100 + 400 = 300, and the coming
    // one, at -22.5 degrees, on its left edge at 300.
    const double sign = forward ? -1 : 1;
    const double shift = sign * w * t;
    const double angle = maxTurnDegrees * t;
    face(from, -sign * angle, shift, forward ? w : 0, t);
    face(to, sign * (maxTurnDegrees - angle), shift - sign * w, forward ? 0 : w, 0);
}

// Snapshots are not taken again here; paintTurn stretches them to the new rectangle.
void StoryPagedView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layoutChildren();
}

void StoryPagedView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // During a drag m_turn is not running, so the flag has to be checked as well.
    if (isTurning() || m_dragging) {
        paintTurn(painter, rect(), m_fromShot, m_toShot, m_turnValue, m_turnForward);
        return;
    }
    painter.fillRect(rect(), QColor::fromRgba(kStoriesStyle.stage));
}

void StoryPagedView::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton && event->button() != Qt::RightButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    event->accept();
    m_held = true;
    // The right button counts as a long press from the start, so its release never becomes a tap.
    m_longPressed = event->button() == Qt::RightButton;
    m_pressAt = event->position().toPoint();
    m_dragging = false;
    m_dragTarget = -1;
    m_longPressTimer = timers::singleShot(longPress, [this] { m_longPressed = true; });
    updateTimer();
}

void StoryPagedView::mouseMoveEvent(QMouseEvent* event) {
    if (!m_held || !(event->buttons() & Qt::LeftButton) || isTurning() || width() <= 0)
        return;
    const int dx = event->position().toPoint().x() - m_pressAt.x();
    if (!m_dragging) {
        // Small movements stay a press. Without a page on that side no drag starts, and a quick
        // release still counts as a tap.
        if (std::abs(dx) < 24)
            return;
        const int target = dx < 0 ? m_page + 1 : m_page - 1;
        if (target < 0 || target >= pageCount())
            return;
        m_dragging = true;
        m_dragTarget = target;
        m_turnForward = dx < 0;
        m_fromShot = grab();
        const int page = m_page;
        const int slide = m_slide;
        const auto elapsed = m_elapsed;
        // A look at the coming face without making it current.
        auto onPage = std::exchange(m_settings.onPageChanged, nullptr);
        // The factories read the position through build(), so it is switched for one snapshot and
        // then put back. The second build() recreates the current slide, which means pointers
        // taken earlier from background() or overlay() no longer hold.
        m_page = target;
        m_slide = m_turnForward ? 0 : std::max(0, slideCount(target) - 1);
        build();
        m_toShot = grab();
        m_page = page;
        m_slide = slide;
        m_elapsed = elapsed;
        build();
        m_settings.onPageChanged = std::move(onPage);
        setLiveShown(false);
    }
    // The hand sets the turn directly: 100 points across a width of 400 gives 0.25.
    m_turnValue = std::clamp(std::abs(double(dx)) / width(), 0.0, 1.0);
    update();
}

void StoryPagedView::mouseReleaseEvent(QMouseEvent* event) {
    if (!m_held) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    event->accept();
    m_held = false;
    m_longPressTimer.reset();
    if (m_dragging) {
        // Cleared before turnTo, whose grab() runs paintEvent; that would otherwise draw the turn
        // behind the new slide.
        m_dragging = false;
        const double reached = m_turnValue;
        // Exactly a quarter of the width still falls back; only more completes the turn.
        if (reached > 0.25) {
            turnTo(m_dragTarget, m_turnForward, reached);
        } else {
            endTurn();
        }
        return;
    }
    // Worked out before m_longPressed is cleared. A long hold only pauses, and its release resumes
    // without moving.
    const bool tap = !m_longPressed && event->button() == Qt::LeftButton;
    m_longPressed = false;
    if (!tap) {
        updateTimer();
        return;
    }
    if (event->position().x() < width() / 2.0)
        previous();
    else
        next();
    updateTimer();
}

void StoryPagedView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    m_visible = true;
    updateTimer();
}

// Hiding stops the ticker but keeps m_elapsed, so the slide goes on from the same point when shown
// again.
void StoryPagedView::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    m_visible = false;
    updateTimer();
}

} // namespace zanth::stories
