#pragma once

#include "zanth_common/utils/timers.h"

#include <QPixmap>
#include <QPointer>
#include <QSet>
#include <QVariantAnimation>
#include <QWidget>

#include <chrono>
#include <functional>

namespace zanth::stories {

// Pages of timed slides, one story a page: a row of bars over the slide, clicks on the halves
// move back and forth, a press or a right-button hold pauses, and pages turn like a cube's faces.
class StoryPagedView : public QWidget {
    Q_OBJECT
public:
    using SlideFactory = std::function<QWidget*(int page, int slide, QWidget* parent)>;

    struct Settings {
        QList<int> slideCounts; // one entry a page
        int initialPage = 0;
        std::chrono::milliseconds slideDuration{7000};
        SlideFactory makeBackground; // under the bars, ignores the mouse
        SlideFactory makeOverlay;    // above the click halves; its controls keep their clicks
        std::function<void(int page)> onPageChanged;
        std::function<void()> onComplete; // after the last slide of the last page, once
    };

    static constexpr std::chrono::milliseconds tick{50};
    static constexpr std::chrono::milliseconds turnDuration{500};
    static constexpr std::chrono::milliseconds longPress{300};
    static constexpr double maxTurnDegrees = 30;
    // The width, in points, of the upright strips a turning face is drawn in.
    static constexpr int turnStripWidth = 8;
    static constexpr int barInset = 8;
    static constexpr int barHeight = 3;

    explicit StoryPagedView(Settings settings, QWidget* parent = nullptr);
    ~StoryPagedView() override;

    int pageCount() const { return int(m_settings.slideCounts.size()); }
    int currentPage() const { return m_page; }
    int currentSlide() const { return m_slide; }
    int slideCount(int page) const;
    // The current slide's share of its duration, 0 to 1.
    double progress() const;
    // The fill of one bar of the current page, 0 to 1.
    double barFill(int slide) const;
    bool isRunning() const { return bool(m_ticker); }
    bool isPaused() const { return m_paused; }
    bool isHeld() const { return m_held; }
    bool isTurning() const { return m_turn.state() == QAbstractAnimation::Running; }
    QWidget* background() const { return m_background; }
    QWidget* overlay() const { return m_overlay; }

    // The pause and resume command of the page that hosts the viewer.
    void setPaused(bool paused);
    // A slide whose picture still loads holds its own timer, and no other.
    void setSlideLoading(int page, int slide, bool loading);
    bool isSlideLoading(int page, int slide) const;

    void next();
    void previous();
    void jumpToPage(int page);

    // One frame of a turn: from leaves over the shared edge as to comes in; t runs 0 to 1.
    static void paintTurn(QPainter& painter, const QRect& area, const QPixmap& from, const QPixmap& to, double t,
                          bool forward);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void build();
    void layoutChildren();
    void showSlide(int page, int slide, bool resetTimer = true);
    void turnTo(int page, bool forward, double from = 0);
    void finish();
    void setLiveShown(bool shown);
    void endTurn();
    void updateTimer();
    void onTick();

    Settings m_settings;
    int m_page = 0;
    int m_slide = 0;
    std::chrono::milliseconds m_elapsed{0};
    bool m_paused = false;
    bool m_held = false;
    bool m_longPressed = false;
    bool m_completed = false;
    bool m_visible = false;
    QSet<quint64> m_loadingSlides;
    TimerPtr m_ticker;
    TimerPtr m_longPressTimer;
    QWidget* m_background = nullptr;
    QWidget* m_bars = nullptr;
    QWidget* m_overlay = nullptr;
    // A turn paints snapshots; the live slide returns when it ends.
    QVariantAnimation m_turn;
    QPixmap m_fromShot;
    QPixmap m_toShot;
    bool m_turnForward = true;
    double m_turnValue = 0;
    // A drag across the page turns it by hand.
    QPoint m_pressAt;
    bool m_dragging = false;
    int m_dragTarget = -1;
};

} // namespace zanth::stories
