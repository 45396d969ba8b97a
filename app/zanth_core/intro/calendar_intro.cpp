#include "calendar_intro.h"

#include "zanth_calendar/pages/mock_calendar_page.h"
#include "zanth_common/services/service_registry.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_core/intro/intro_state.h"
#include "zanth_core/intro/zanth_intro.h"

#include <functional>

namespace zanth::intro {

namespace {

using calendar::MockCalendarPage;

KitContext& kit() { return ServiceRegistry::instance().get<KitContext>(); }

// What a step's bubble needs besides its text: the pointer and where the column stands, from the
// focus and the screen.
struct Layout {
    PositionTriangle position;
    std::function<PointsTriangle(const IntroRRect& focus, QSizeF screen)> pointer;
    std::function<IntroPlacement(const IntroRRect& focus, QSizeF screen)> placement;
    // The pointer's x is the window's (from the focus or the screen), not the bubble's own.
    bool windowPointer = true;
};

IntroStepPtr step(const QString& key, CalendarView view, bool menu,
                  std::function<IntroRRect(const QRectF& box)> focus, QString text, Layout layout) {
    auto s = std::make_shared<IntroStep>();
    s->targetKey = key;
    s->substrateBuilder = [view, menu](IntroState&) -> QWidget* { return new MockCalendarPage(kit(), view, menu); };
    s->focusBuilder = [key, focus](IntroState& state) {
        const QRectF box = state.boxOf(key);
        return box.isNull() ? IntroRRect{} : focus(box);
    };
    s->mainLayerBuilder = [text, layout](IntroState& state) -> QWidget* {
        const IntroRRect focus = state.rRectFocus();
        const QSizeF screen = state.screenSize();
        ZanthIntroMessage::Settings bubble;
        bubble.text = text;
        bubble.borderRadius = 12;
        bubble.positionTriangle = layout.position;
        bubble.margin = layout.position == PositionTriangle::top ? QMargins(0, 12, 0, 0) : QMargins(0, 0, 0, 12);
        const IntroPlacement placement = layout.placement(focus, screen);
        bubble.pointsTriangle = layout.pointer(focus, screen);
        if (layout.windowPointer)
            bubble.pointsTriangle = pointerOnBubble(bubble.pointsTriangle, screen, placement.inset, bubble.borderRadius);
        return introStepLayer(kit(), state, bubble, placement);
    };
    return s;
}

double cx(const IntroRRect& focus) { return focus.rect.center().x(); }

IntroPlacement below(const IntroRRect& focus, QSizeF) {
    IntroPlacement p;
    p.inset = 12;
    p.edge = focus.rect.top() + focus.rect.height();
    return p;
}

IntroPlacement aboveFocusTop(const IntroRRect& focus, QSizeF screen) {
    IntroPlacement p;
    p.inset = 12;
    p.above = true;
    p.edge = screen.height() - focus.rect.top();
    return p;
}

PointsTriangle fixedTop(const IntroRRect&, QSizeF) { return {{25, 13}, {40, 3}, {55, 13}}; }

QList<IntroStepPtr> version1() {
    const auto r = [](double l, double t, double w, double h, double radius) { return IntroRRect{QRectF(l, t, w, h), radius}; };
    return {
        step(MockCalendarPage::calendarIntroViewModeKey, CalendarView::TIMETABLE, false,
             [r](const QRectF& b) { return r(b.x() - 2.5, b.y() + 5, b.width() + 5, b.height() - 10, 60); },
             QStringLiteral("Здесь вы можете выбрать способ просмотра событий."),
             {PositionTriangle::top,
              [](const IntroRRect& f, QSizeF screen) {
                  const QPointF tip(cx(f) - 12, 3);
                  const QPointF right(screen.width() - 36, 12);
                  return PointsTriangle{{2 * tip.x() - right.x(), 12}, tip, right};
              },
              below}),
        step(MockCalendarPage::calendarIntroMenuKey, CalendarView::TIMETABLE, true,
             [r](const QRectF& b) { return r(b.x(), b.y(), b.width(), b.height(), 24); },
             QStringLiteral("Здесь вы можете посмотреть список событий в ленте, расписание на день или неделю, "
                            "открыть производственный календарь."),
             {PositionTriangle::bottom,
              [](const IntroRRect& f, QSizeF) {
                  return PointsTriangle{{cx(f) - 12, 12}, {cx(f), 21}, {cx(f) + 12, 12}};
              },
              [](const IntroRRect& f, QSizeF) {
                  IntroPlacement p;
                  p.inset = 12;
                  p.above = true;
                  // The menu is docked at the bottom: its height from there is its top edge.
                  p.edge = f.rect.height();
                  return p;
              }}),
        step(MockCalendarPage::calendarIntroSelectedDayKey, CalendarView::TIMETABLE, false,
             [r](const QRectF& b) { return r(b.x() - 5, b.y() - 5, b.width() + 10, b.height() + 10, 60); },
             QStringLiteral("Коснитесь даты, чтобы увидеть ленту событий выбранного дня."),
             {PositionTriangle::top, fixedTop, below, false}),
        step(MockCalendarPage::calendarIntroEventKey, CalendarView::TIMETABLE, false,
             [r](const QRectF& b) { return r(b.x() - 12, b.y() - 12, b.width() + 24, b.height() - 12, 5); },
             QStringLiteral("Здесь вы можете ознакомиться с деталями встречи, принять, отклонить, делегировать "
                            "встречу или предложить другое время."),
             {PositionTriangle::top, fixedTop, below, false}),
        step(MockCalendarPage::calendarIntroActionButtonKey, CalendarView::TIMETABLE, false,
             [r](const QRectF& b) { return r(b.x() - 12, b.y() - 12, b.width() + 24, b.height() + 24, 60); },
             QStringLiteral("Здесь вы можете создать новую встречу."),
             {PositionTriangle::bottom,
              [](const IntroRRect& f, QSizeF) {
                  return PointsTriangle{{cx(f) - 24, 12}, {cx(f) - 12, 21}, {cx(f), 12}};
              },
              aboveFocusTop}),
        step(MockCalendarPage::calendarIntroNewLongTapEvent, CalendarView::DAY, false,
             [r](const QRectF& b) { return r(b.x(), b.y(), b.width(), b.height(), 5); },
             QStringLiteral("Чтобы создать новую встречу, нажмите и удерживайте любую область рабочего "
                            "пространства."),
             {PositionTriangle::bottom,
              [](const IntroRRect& f, QSizeF) {
                  const double fl = f.rect.left();
                  return PointsTriangle{{fl + 36, 12}, {fl + 48, 21}, {fl + 60, 12}};
              },
              aboveFocusTop}),
    };
}

} // namespace

const IntroVersions& calendarIntroVersions() {
    static const IntroVersions versions{version1()};
    return versions;
}

} // namespace zanth::intro
