/*
 * Shows a new employee's progress: a line of text, a bar of segments and a winding path of step
 * circles. All three follow the count of passed steps in the employee state, and the path rebuilds
 * its circles whenever that count changes. The path paints the connecting curves itself and places
 * the circles over them as child widgets. A tap on a circle that is not blocked tells the state
 * which step was chosen and opens the detail page.
 */
#include "employee_page.h"

#include "zanth_common/ui/bind/bind.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/theme_follow.h"
#include "zanth_common/ui/kit/zanth_app_bar.h"
#include "zanth_common/ui/kit/zanth_info_tip.h"
#include "zanth_common/ui/layout_helpers.h"
#include "zanth_common/ui/primitives/glyph_icon.h"
#include "zanth_common/ui/primitives/ink_surface.h"
#include "zanth_common/ui/primitives/text_view.h"
#include "zanth_common/ui/theme/information_styles.h"
#include "zanth_common/ui/theme/zanth_theme.h"
#include "zanth_information/layout/first_steps_path.h"
#include "zanth_information/stores/employee_state.h"

#include <QApplication>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace zanth::information {

namespace {

constexpr char32_t kPassedGlyph = 0xE87C;
constexpr char32_t kBlockedGlyph = 0xE816;

// The count's segments: filled green up to it, a pale green after.
class ProgressSegments : public QWidget {
public:
    explicit ProgressSegments(QWidget* parent) : QWidget(parent) { setFixedHeight(10); }
    // The count is not limited here: the loop in paintEvent stops at the last segment, so a larger
    // one fills them all.
    void setPassed(int passed) {
        m_passed = passed;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const int n = EmployeeSteps::kCount;
        // Eight gaps of 8 are taken off before dividing: a width of 604 gives (604 - 64) / 9 = 60,
        // with segments at 0, 68, 136 and so on up to 544.
        const double w = (width() - 8.0 * (n - 1)) / n;
        for (int i = 0; i < n; ++i) {
            QColor colour = qcolor(kInformationStyle.passed);
            if (i >= m_passed)
                colour.setAlphaF(0.12);
            const QRectF box(i * (w + 8), 0, w, height());
            // Only the outer ends are rounded.
            QPainterPath path;
            path.addRoundedRect(box, 8, 8);
            QPainterPath square;
            // The plain rectangle covers the rounded corners again. At the first segment it stops
            // 8 short on the left and at the last one 8 short on the right, so those corners stay
            // round; the segments between are covered whole.
            square.addRect(box.adjusted(i == 0 ? 8 : 0, 0, i == n - 1 ? -8 : 0, 0));
            path = path.united(square);
            p.fillPath(path, colour);
        }
    }

private:
    int m_passed = 0;
};

// One step: its circle in the status's colours with the badge, and its title under it.
class StepView : public QWidget {
public:
    // The status and the colours taken here are fixed for the view's life, so a changed count
    // needs new views and not an update.
    StepView(KitContext& kit, const EmployeeStep& step, StepStatus status, std::function<void()> onTap, QWidget* parent)
        : QWidget(parent), m_kit(kit), m_step(step), m_status(status) {
        setObjectName(QStringLiteral("EmployeePage__employeeStep"));
        const ZanthTheme& theme = kit.theme();
        const QColor muted = qcolor(theme.pick(kInformationStyle.muted));
        m_icon = new GlyphIcon(ZanthTheme::iconFamily(), step.icon, 32,
                               status == StepStatus::blocked ? muted : qcolor(theme.colors().icon), this);
        // The icon lies in the middle of the tappable circle and must let the mouse through to it.
        m_icon->setAttribute(Qt::WA_TransparentForMouseEvents);
        m_surface = new InkSurface(this);
        m_surface->setObjectName(QStringLiteral("EmployeeStep-%1").arg(step.index));
        Decoration shape;
        shape.circle = true;
        m_surface->setDecoration(shape);
        const QString state = status == StepStatus::passed   ? QStringLiteral("пройден")
                              : status == StepStatus::open   ? QStringLiteral("открыт")
                                                             : QStringLiteral("недоступен");
        // The state is spoken as a word, because on screen it shows only in colours and the badge.
        m_surface->setAccessibleName(QStringLiteral("Шаг %1. %2, %3").arg(step.index + 1).arg(step.title, state));
        if (status == StepStatus::blocked) {
            // A blocked step gets neither focus nor a tap handler. The path's rebuild reads this
            // focus policy to see whether the focus may return.
            m_surface->setFocusPolicy(Qt::NoFocus);
        } else {
            m_surface->setOnTap([onTap = std::move(onTap)] {
                if (onTap)
                    onTap();
            });
        }
        // The factor times the size of 14 makes lines of 20 pixels, which is kTitleLine, the
        // height the path's geometry counts with.
        TextStyle style = theme.text(TextRole::titleMedium).withLineHeight(20.0 / 14.0);
        style.sizePx = 14;
        style.colour = muted;
        m_title = new TextView(step.title, style, this);
        m_title->setObjectName(QStringLiteral("EmployeePage__stepTitle"));
        m_title->setAlignment(Qt::AlignHCenter);
    }
    InkSurface* surface() const { return m_surface; }

    // The title's width: the circle's, or its widest word's where one is wider, since a title
    // breaks only between its words.
    int titleWidth() const {
        int widest = firstStepsPath::kCircle;
        for (const QString& word : m_step.title.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            TextBox probe;
            // The probe takes the title's own style, or its measure would not match the drawn
            // words.
            probe.setStyle(m_title->style());
            probe.setText(word);
            // The width is rounded up with 2 pixels to spare, so that a word does not break over a
            // fraction of a pixel.
            widest = std::max(widest, int(std::ceil(probe.sizeForWidth().width())) + 2);
        }
        return widest;
    }
    // The step's height in a box this wide: the circle, and every line its title takes.
    int neededHeight(int boxWidth) const {
        // The title is measured at the width resizeEvent will give it; another width could wrap to
        // another number of lines. Three lines need 100 + 4 + 60 = 164, more than the usual 144.
        return firstStepsPath::kCircle + 4 + m_title->heightForWidth(std::min(boxWidth, titleWidth()));
    }
    // Where the circle's centre lies in the step's box, which a wide title can take off centre
    // at the path's edge.
    void setCircleCentre(int x) {
        m_circleCentre = x;
        // Qt sends no resize event when the size stays the same, so the layout is run by hand
        // after the centre has moved. The event is not read, which is why null will do.
        resizeEvent(nullptr);
        update();
    }

protected:
    int circleLeft() const {
        return (m_circleCentre >= 0 ? m_circleCentre : width() / 2) - firstStepsPath::kCircle / 2;
    }
    void resizeEvent(QResizeEvent*) override {
        const int x = circleLeft();
        m_surface->setGeometry(x, 0, firstStepsPath::kCircle, firstStepsPath::kCircle);
        // The icon of 32 is centred in the circle of 100: (100 - 32) / 2 = 34.
        m_icon->setGeometry(x + 34, 34, 32, 32);
        // Centred under the circle, kept inside the box.
        const int w = std::min(width(), titleWidth());
        // The title would like to be centred under the circle. With the centre at 62 in a box of
        // 127 and a title 127 wide, that would start at 62 - 63 = -1, which is moved to 0. The
        // title is at most as wide as the box, so the upper limit does not fall below zero.
        const int left = std::clamp(x + firstStepsPath::kCircle / 2 - w / 2, 0, width() - w);
        m_title->setGeometry(left, firstStepsPath::kCircle + 4, w, height() - firstStepsPath::kCircle - 4);
    }
    void paintEvent(QPaintEvent*) override {
        const ZanthTheme& theme = m_kit.theme();
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const int x = circleLeft();
        const QRectF circle(x, 0, firstStepsPath::kCircle, firstStepsPath::kCircle);
        const bool blocked = m_status == StepStatus::blocked;
        const double edge = blocked ? 2 : 3;
        const QColor fill = blocked ? qcolor(theme.colors().scaffoldBackground) : qcolor(theme.colors().background);
        p.setBrush(fill);
        p.setPen(QPen(qcolor(m_status == StepStatus::passed ? kInformationStyle.passed : kInformationStyle.edge), edge));
        // Half the pen lies outside the ellipse it draws, so the ellipse shrinks by that half, 1.5
        // for a pen of 3, to keep the ring inside the widget.
        p.drawEllipse(circle.adjusted(edge / 2, edge / 2, -edge / 2, -edge / 2));
        // The pen stays off for the inner disc and for the badge's shapes; each badge sets one
        // again for its glyph or number.
        p.setPen(Qt::NoPen);
        p.setBrush(qcolor(theme.pick(kInformationStyle.inner)));
        p.drawEllipse(circle.adjusted(10, 10, -10, -10));
        // The badge on the lower right.
        const QRectF badge(circle.right() - 32, circle.bottom() - 32, 32, 32);
        QFont glyphs(ZanthTheme::iconFamily());
        switch (m_status) {
        case StepStatus::passed:
            p.setBrush(qcolor(kInformationStyle.passed));
            p.drawEllipse(badge);
            glyphs.setPixelSize(8);
            p.setFont(glyphs);
            p.setPen(qcolor(theme.colors().white));
            p.drawText(badge, Qt::AlignCenter, QString::fromUcs4(&kPassedGlyph, 1));
            break;
        case StepStatus::open: {
            p.setBrush(qcolor(kInformationStyle.badgeShadow));
            // The shadow is drawn first and the badge over it, so what stays visible is a rim of 2
            // at the sides and 4 below.
            p.drawEllipse(badge.adjusted(-2, 0, 2, 4));
            p.setBrush(qcolor(theme.colors().scaffoldBackground));
            p.drawEllipse(badge);
            TextStyle number = theme.text(TextRole::titleSmall);
            number.sizePx = 14;
            p.setFont(number.font());
            p.setPen(number.colour);
            p.drawText(badge, Qt::AlignCenter, QString::number(m_step.index + 1));
            break;
        }
        case StepStatus::blocked:
            p.setBrush(qcolor(kInformationStyle.edge));
            p.drawEllipse(badge);
            glyphs.setPixelSize(16);
            p.setFont(glyphs);
            p.setPen(qcolor(theme.pick(kInformationStyle.muted)));
            p.drawText(badge, Qt::AlignCenter, QString::fromUcs4(&kBlockedGlyph, 1));
            break;
        }
    }

private:
    KitContext& m_kit;
    EmployeeStep m_step;
    StepStatus m_status;
    GlyphIcon* m_icon = nullptr;
    InkSurface* m_surface = nullptr;
    TextView* m_title = nullptr;
    // The circle's centre in the step's own coordinates. Below zero it has not been set, and
    // circleLeft takes the middle of the box.
    int m_circleCentre = -1;
};

} // namespace

QString EmployeePage::progressText(int passed) {
    return QStringLiteral("Выполненно %1 из %2 шагов").arg(passed).arg(EmployeeSteps::kCount);
}

EmployeePage::EmployeePage(InformationPagesContext context, QWidget* parent) : QWidget(parent), m_c(std::move(context)) {
    setObjectName(QStringLiteral("EmployeePage"));
    // The argument was moved into m_c above, so everything from here on reads m_c.
    KitContext& kit = *m_c.kit;
    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->setSpacing(0);
    ZanthAppBar::Settings bar;
    bar.title = QStringLiteral("Первые шаги");
    page->addWidget(new ZanthAppBar(kit, bar, this));
    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("EmployeePage__scroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    // The body follows the viewport's width, so the path is laid out for the width there is
    // instead of scrolling sideways.
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(24, 24, 24, int(std::lround(layout::defaultBottomPadding(1280, false))));
    column->setSpacing(0);
    ZanthInfoTip::Settings tip;
    tip.title = QStringLiteral("Добро пожаловать в команду!");
    tip.text = QStringLiteral("В этом приложении мы собрали нормативные документы и важную информацию, которая поможет "
                              "вам адаптироваться на новом месте и быстро влиться в рабочий процесс. ");
    tip.background = qcolor(kit.theme().pick(kInformationStyle.welcome));
    tip.textColour = qcolor(kit.theme().pick(kInformationStyle.strong));
    column->addWidget(new ZanthInfoTip(kit, tip, body));
    column->addSpacing(24);
    TextStyle style = kit.theme().text(TextRole::titleMedium).withLineHeight(1.5);
    style.sizePx = 16;
    // The label is built empty and the segments at zero; both get the count through the binding at
    // the end.
    auto* progress = new TextView(QString(), style, body);
    progress->setObjectName(QStringLiteral("EmployeePage__progress"));
    column->addWidget(progress);
    column->addSpacing(12);
    auto* segments = new ProgressSegments(body);
    column->addWidget(segments);
    column->addSpacing(40);
    m_path = new EmployeePathView(m_c, body);
    column->addWidget(m_path);
    column->addStretch();
    scroll->setWidget(body);
    // QScrollArea::setWidget turns the body's background filling on, so it has to be switched off
    // after that call and not before.
    body->setAutoFillBackground(false);
    scroll->viewport()->setAutoFillBackground(false);
    page->addWidget(scroll, 1);
    bind(this, m_c.employee->bindablePassedSteps(), [progress, segments](int passed) {
        progress->setText(progressText(passed));
        progress->setAccessibleName(progressText(passed));
        segments->setPassed(passed);
    });
}

EmployeePathView::EmployeePathView(InformationPagesContext context, QWidget* parent)
    : QWidget(parent), m_c(std::move(context)) {
    setObjectName(QStringLiteral("EmployeePage__steps"));
    // The height does not depend on the width, so it can be fixed as the minimum here; the scroll
    // area then scrolls the path instead of squeezing it.
    setMinimumHeight(firstStepsPath::height());
    bind(this, m_c.employee->bindablePassedSteps(), [this](int) { rebuild(); });
}

InkSurface* EmployeePathView::stepSurface(int index) const {
    // The cast holds because rebuild is the one place that fills m_steps, and it puts in StepViews
    // alone. An index outside the list gives null.
    return index >= 0 && index < m_steps.size() ? static_cast<StepView*>(m_steps[index])->surface() : nullptr;
}

QSize EmployeePathView::sizeHint() const { return QSize(320, firstStepsPath::height()); }

int EmployeePathView::heightForWidth(int) const { return firstStepsPath::height(); }

// Replaces all the step views with new ones for the current count. The focus would be lost with
// the deleted views, so its step is noted first and given back at the end.
void EmployeePathView::rebuild() {
    const bool hadFocus = isAncestorOf(QApplication::focusWidget());
    int focused = -1;
    for (int i = 0; i < m_steps.size(); ++i)
        if (m_steps[i]->isAncestorOf(QApplication::focusWidget()))
            focused = i;
    // qDeleteAll leaves the dangling pointers in the list, so it is cleared at once.
    qDeleteAll(m_steps);
    m_steps.clear();
    const int passed = m_c.employee->passedSteps();
    for (const EmployeeStep& step : EmployeeSteps::values()) {
        const int index = step.index;
        auto* view = new StepView(*m_c.kit, step, stepStatus(index, passed), [this, index] {
            // The route carries no step number, so the chosen step has to be in the state before
            // the detail page opens. The index is captured by value because the loop's variable is
            // gone by the time of the tap.
            m_c.employee->goToEmployeeStep(index);
            if (m_c.openRoute)
                m_c.openRoute(QStringLiteral("employee_step_detail"));
        }, this);
        // A child made after its parent became visible stays hidden until it is shown.
        view->show();
        m_steps << view;
    }
    // The path's own size has not changed, so Qt sends no resize event, and the new views would
    // stay without their places.
    resizeEvent(nullptr);
    // A step that is blocked under the new count does not take the focus back, since its surface
    // accepts none.
    if (hadFocus && focused >= 0)
        if (InkSurface* surface = stepSurface(focused); surface && surface->focusPolicy() != Qt::NoFocus)
            surface->setFocus(Qt::TabFocusReason);
}

void EmployeePathView::resizeEvent(QResizeEvent*) {
    for (int i = 0; i < m_steps.size(); ++i) {
        // A title wider than the circle widens its step about the circle's centre, inside the path.
        QRect box = firstStepsPath::stepRect(EmployeeSteps::values()[i], width());
        // The centre is taken before the box is widened, so the circle stays where the curves
        // expect it.
        const int centre = box.left() + box.width() / 2;
        auto* step = static_cast<StepView*>(m_steps[i]);
        const int need = std::max(box.width(), step->titleWidth());
        // In a path 320 wide a left step has its centre at 62. A title of 130 would reach from -3
        // to 127, so the box is cut to 0 to 127, and the circle is no longer in its middle.
        const int left = std::max(0, centre - need / 2);
        const int right = std::min(width(), centre - need / 2 + need);
        box.setLeft(left);
        // QRect's right edge is the last pixel inside, one less than the left plus the width;
        // without the 1 the box would be a pixel too wide.
        box.setRight(right - 1);
        // A title of three lines ("Обратная связь от наставника") would lose its last one.
        box.setHeight(std::max(box.height(), step->neededHeight(box.width())));
        // The box is set first, because setCircleCentre lays the step out by its current size. The
        // centre is passed in the box's coordinates: 62 - 0 = 62 in the example, which puts the
        // circle's left at 12 as before.
        step->setGeometry(box);
        step->setCircleCentre(centre - left);
    }
}

// A parent paints before its children, so the circles cover the ends of the curves that run into
// them.
void EmployeePathView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Dashes of 12 drawn and 8 skipped, in widths of the 2.5 pen.
    QPen pen(qcolor(kInformationStyle.path), 2.5);
    pen.setDashPattern({12 / 2.5, 8 / 2.5});
    // A square cap, which is QPen's default, would lengthen each dash by the pen's width: 14.5
    // drawn and 5.5 free instead of 12 and 8.
    pen.setCapStyle(Qt::FlatCap);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    p.drawPath(firstStepsPath::connectors(width()));
}

} // namespace zanth::information
