#include "zanth_intro.h"

#include "zanth_common/ui/bind/bind.h"
#include "zanth_common/ui/kit/flat_text_button.h"
#include "zanth_common/ui/kit/text_contrast.h"
#include "zanth_common/ui/kit/theme_follow.h"
#include "zanth_common/ui/kit/ui_image_view.h"
#include "zanth_common/ui/kit/zanth_icon_button.h"
#include "zanth_common/ui/primitives/gaussian_blur.h"
#include "zanth_common/ui/primitives/overlay_layer.h"
#include "zanth_common/ui/primitives/text_view.h"
#include "zanth_common/ui/theme/intro_styles.h"
#include "zanth_common/ui/theme/zanth_theme.h"
#include "zanth_core/intro/intro_state.h"

#include <QApplication>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTextLayout>
#include <QTimer>
#include <QVBoxLayout>

namespace zanth::intro {

namespace {

QPointF along(QPointF from, QPointF to, double share) { return from + (to - from) * share; }

const QString kHint = QStringLiteral("packages/zanth_common/assets/images/intros/hint.png");

} // namespace

QPainterPath TrianglePainter::path(const PointsTriangle& p) {
    QPainterPath path(p.baseLeft);
    path.lineTo(along(p.baseLeft, p.tip, 0.92));
    path.quadTo(p.tip, along(p.baseRight, p.tip, 0.92));
    path.lineTo(p.baseRight);
    path.lineTo(p.baseLeft);
    return path;
}

void TrianglePainter::paint(QPainter& painter) const {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(path(m_points), m_fill);
    painter.restore();
}

QPainterPath IntroHoleClipper::getClip(QSizeF size) const {
    QPainterPath path;
    path.setFillRule(Qt::WindingFill);
    path.addRoundedRect(m_hole.rect, m_hole.radius, m_hole.radius);
    // The outer contour the other way round: under the non-zero rule the hole stays open.
    path.moveTo(0, 0);
    path.lineTo(0, size.height());
    path.lineTo(size.width(), size.height());
    path.lineTo(size.width(), 0);
    path.closeSubpath();
    return path;
}

// ---- the bubble

double ZanthIntroMessage::fetchHeight(KitContext& kit, const QString& text, double screenWidth) {
    const TextStyle style = kit.theme().text(TextRole::bodyLarge);
    const QFont font = style.font();
    // The label draws the style's own line height where it has one, taller than the font's.
    const double styleLine = style.lineHeight > 0 ? style.lineHeight * style.sizePx : 0;
    // QTextLayout breaks only at line separators; the bubble's own label breaks at '\n' too.
    QString laidOut = text;
    laidOut.replace(QLatin1Char('\n'), QChar::LineSeparator);
    QTextLayout layout(laidOut, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    const double width = std::max(1.0, screenWidth - kWidthLess);
    double height = 0;
    int lines = 0;
    layout.beginLayout();
    while (lines < kMaxLines) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(width);
        height += std::max<double>(line.height(), styleLine);
        ++lines;
    }
    layout.endLayout();
    return std::max<double>(kMinTextHeight, std::ceil(height));
}

ZanthIntroMessage::ZanthIntroMessage(KitContext& kit, Settings settings, double screenWidth, QWidget* parent)
    : QWidget(parent), m_kit(kit), m_settings(std::move(settings)) {
    setObjectName(QStringLiteral("ZanthIntroMessage"));
    m_textHeight = m_settings.height ? *m_settings.height : fetchHeight(kit, m_settings.text, screenWidth);
    auto* row = new QHBoxLayout(this);
    const QMargins& m = m_settings.margin;
    row->setContentsMargins(m.left() + 16, m.top() + 20, m.right(), m.bottom() + 20);
    row->setSpacing(0);
    auto* text = themedText(kit, m_settings.text, [](const ZanthTheme& theme) {
        return theme.text(TextRole::bodyLarge).withColour(QColor::fromRgba(theme.pick(kIntroStyle.bubbleText)));
    }, nullptr);
    text->setObjectName(QStringLiteral("ZanthIntroMessage__text"));
    text->setSoftWrap(true);
    text->setAccessibleName(m_settings.text);
    text->setMaximumHeight(int(std::ceil(m_textHeight)));
    row->addWidget(text, 1, Qt::AlignTop);
    UIImageView::Settings picture;
    picture.source = kHint;
    picture.width = 60;
    picture.height = 42;
    picture.fit = BoxFit::cover;
    picture.backgroundColour = qcolor(kit.theme().colors().background);
    auto* icon = new UIImageView(kit, picture);
    icon->setObjectName(QStringLiteral("ZanthIntroMessage__icon"));
    icon->setFixedSize(60, 42);
    row->addWidget(icon, 0, Qt::AlignTop);
    setFixedHeight(sizeHint().height());
    followTheme(kit, this, [this](const ZanthTheme&) { update(); });
}

QSize ZanthIntroMessage::sizeHint() const {
    const QMargins& m = m_settings.margin;
    return {200, int(std::ceil(m_textHeight)) + m.top() + m.bottom() + 40};
}

void ZanthIntroMessage::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor fill = qcolor(m_kit.theme().colors().background);
    const QRectF box = QRectF(rect()).marginsRemoved(QMarginsF(m_settings.margin));
    QPainterPath rounded;
    rounded.addRoundedRect(box, m_settings.borderRadius, m_settings.borderRadius);
    painter.fillPath(rounded, fill);
    // The pointer strip: at the top edge, or 24 above the bottom one.
    const double stripY = m_settings.positionTriangle == PositionTriangle::top ? 0 : height() - 24;
    painter.translate(0, stripY);
    TrianglePainter(fill, m_settings.pointsTriangle).paint(painter);
}

// ---- the controls

ZanthIntroStepControllers::ZanthIntroStepControllers(KitContext& kit, IntroState& state, QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("ZanthIntroStepControllers"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    QPointer<IntroState> store(&state);
    const auto arrow = [&kit](char32_t glyph, const QString& id, const QString& name, std::function<void()> onTap) {
        ZanthIconButton::Settings s;
        s.icon = glyph;
        s.iconSize = 24;
        s.size = 24;
        s.padding = QMargins(12, 12, 12, 12);
        s.background = qcolor(kit.theme().colors().background);
        s.semanticLabel = id;
        s.tooltip = name;
        s.onTap = std::move(onTap);
        auto* button = new ZanthIconButton(kit, s);
        button->setAccessibleName(name);
        // The stop that takes the keyboard is named as the tour's own.
        button->surface()->setObjectName(QStringLiteral("ZanthIntroStepControllers__") + id.mid(1));
        return button;
    };
    row->addWidget(arrow(0xE869, QStringLiteral("@idIntroPrev"), QStringLiteral("Назад"), [store] {
        if (store)
            store->prev();
    }));
    row->addSpacing(4);
    row->addWidget(arrow(0xE868, QStringLiteral("@idIntroNext"), QStringLiteral("Далее"), [store] {
        if (store)
            store->next();
    }));
    row->addStretch(1);
    FlatTextButton::Settings skip;
    skip.text = QStringLiteral("Пропустить");
    skip.style = kit.theme().text(TextRole::titleLarge).withSize(14).withColour(QColor::fromRgba(kit.theme().pick(kIntroStyle.skip)));
    skip.padding = QMargins(12, 8, 12, 8);
    skip.onTap = [store] {
        if (store)
            store->finish();
    };
    auto* button = new FlatTextButton(skip);
    // On a pill of the page's colour, as the arrows stand on their circles: the green alone reads
    // under 1.5:1 on the dimmed screen, and over a highlighted element on whatever it shows.
    Decoration pill = button->decoration();
    pill.fill = qcolor(kit.theme().colors().background);
    pill.radii = CornerRadii::all(1e6);
    button->setDecoration(pill);
    button->setObjectName(QStringLiteral("@idIntroSkip"));
    button->setAccessibleName(QStringLiteral("Пропустить"));
    row->addWidget(button);
}

// ---- a step's layer

namespace {

class StepLayer : public QWidget {
public:
    StepLayer(QWidget* column, IntroPlacement placement) : m_column(column), m_placement(placement) {
        setObjectName(QStringLiteral("ZanthIntroStepLayer"));
        // Taps beside the column reach the tap area under it.
        setAttribute(Qt::WA_TransparentForMouseEvents, false);
        column->setParent(this);
        column->show();
    }

protected:
    void resizeEvent(QResizeEvent*) override { place(); }
    void showEvent(QShowEvent*) override { place(); }
    bool event(QEvent* e) override {
        if (e->type() == QEvent::LayoutRequest)
            place();
        return QWidget::event(e);
    }
    void mousePressEvent(QMouseEvent* e) override { e->ignore(); }
    void mouseReleaseEvent(QMouseEvent* e) override { e->ignore(); }

private:
    void place() {
        const int inset = int(m_placement.inset);
        const int w = std::max(0, width() - 2 * inset);
        const int h = m_column->heightForWidth(w) > 0 ? m_column->heightForWidth(w) : m_column->sizeHint().height();
        int y = 0;
        if (m_placement.top)
            y = int(*m_placement.top);
        else if (m_placement.above)
            y = height() - int(m_placement.edge) - h;
        else
            y = int(m_placement.edge);
        m_column->setGeometry(inset, y, w, h);
    }

    QWidget* m_column;
    IntroPlacement m_placement;
};

} // namespace

PointsTriangle pointerOnBubble(const PointsTriangle& windowPoints, QSizeF screen, double inset, double radius) {
    const bool wide = screen.width() >= ZanthIntro::kWideFrom;
    const double layerLeft = wide ? ZanthIntro::kStepLayerLeftWide : 0;
    const double left = layerLeft + inset;
    const double width = screen.width() - layerLeft - 2 * inset;
    PointsTriangle p = windowPoints;
    for (QPointF* point : {&p.baseLeft, &p.tip, &p.baseRight})
        point->rx() -= left;
    const double lowest = std::min({p.baseLeft.x(), p.tip.x(), p.baseRight.x()});
    const double highest = std::max({p.baseLeft.x(), p.tip.x(), p.baseRight.x()});
    double shift = 0;
    if (highest > width - radius)
        shift = width - radius - highest;
    if (lowest + shift < radius)
        shift = radius - lowest;
    for (QPointF* point : {&p.baseLeft, &p.tip, &p.baseRight})
        point->rx() += shift;
    return p;
}

QWidget* introStepLayer(KitContext& kit, IntroState& state, ZanthIntroMessage::Settings bubble,
                        IntroPlacement placement) {
    auto* column = new QWidget;
    column->setObjectName(QStringLiteral("ZanthIntroStepColumn"));
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    const bool above = bubble.positionTriangle == PositionTriangle::bottom;
    auto* message = new ZanthIntroMessage(kit, std::move(bubble), state.screenSize().width());
    auto* controls = new ZanthIntroStepControllers(kit, state);
    if (above) {
        layout->addWidget(controls);
        layout->addWidget(message);
    } else {
        layout->addWidget(message);
        layout->addWidget(controls);
    }
    return new StepLayer(column, placement);
}

// ---- the overlay

class ZanthIntro::Clipper : public QWidget {
public:
    Clipper(ZanthIntro& intro, IntroState& state) : QWidget(&intro), m_intro(intro), m_state(state) {
        setObjectName(QStringLiteral("ZanthIntro__animatedClipper"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QPainterPath clip = IntroHoleClipper(m_state.holeNow()).getClip(size());
        // The page beneath the dim is no longer read; the hole's part of it and the step's are.
        setDimmedArea(*this, clip);
        painter.setClipPath(clip);
        if (!m_intro.m_blurred.isNull())
            painter.drawImage(rect(), m_intro.m_blurred);
        painter.fillRect(rect(), QColor::fromRgba(kIntroStyle.dim));
    }

private:
    ZanthIntro& m_intro;
    IntroState& m_state;
};

namespace {

class TapArea : public QWidget {
public:
    TapArea(QWidget* parent, std::function<void()> onTap) : QWidget(parent), m_onTap(std::move(onTap)) {
        setObjectName(QStringLiteral("ZanthIntro__nextBackground"));
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void mousePressEvent(QMouseEvent* e) override { e->accept(); }
    void mouseReleaseEvent(QMouseEvent* e) override {
        if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()) && m_onTap)
            m_onTap();
    }

private:
    std::function<void()> m_onTap;
};

} // namespace

ZanthIntro::ZanthIntro(KitContext& kit, IntroState& state, Settings settings, QWidget* parent)
    : QWidget(parent), m_kit(kit), m_state(state), m_settings(std::move(settings)) {
    setObjectName(QStringLiteral("ZanthIntro"));
    setFocusPolicy(Qt::StrongFocus);
    m_substrateLayer = new QWidget(this);
    m_substrateLayer->setObjectName(QStringLiteral("ZanthIntro__substrate"));
    m_clipper = new Clipper(*this, state);
    QPointer<IntroState> store(&state);
    m_tap = new TapArea(this, [store] {
        if (store)
            store->next();
    });
    m_stepLayer = new QWidget(this);
    m_stepLayer->setObjectName(QStringLiteral("ZanthIntro__stepBuilder"));
    m_stepLayer->setAttribute(Qt::WA_TransparentForMouseEvents, false);
    m_fade = new QGraphicsOpacityEffect(m_stepLayer);
    m_stepLayer->setGraphicsEffect(m_fade);

    QList<Binding> bindings{
        bind(this, state.bindableSubstrateLayer(), [this](QWidget* substrate) { takeSubstrate(substrate); }),
        bind(this, state.bindableMainLayer(), [this](QWidget* main) { takeMain(main); }),
        // A tick of the hole repaints the clipped layer alone.
        bind(this, state.bindableFocusProgress(), [this](double) { m_clipper->update(); }),
        bind(this, state.bindableRRectFocus(), [this](const IntroRRect&) { m_clipper->update(); }),
        bind(this, state.bindableFadeProgress(), [this](double opacity) { m_fade->setOpacity(opacity); }),
    };
    // The mock screen never takes the keyboard, however the focus came to it.
    // Nor does the page under the overlay: a page that shows or is rebuilt beneath the tour gives
    // the focus to one of its own controls, or the overlay's frame takes it; it comes back here.
    // What opens above the tour (a dialog in the same layer) keeps it.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        if (m_detached || !now)
            return;
        const auto* layer = [this]() -> const QWidget* {
            for (const QWidget* up = parentWidget(); up; up = up->parentWidget())
                if (qobject_cast<const OverlayLayer*>(up))
                    return up;
            return nullptr;
        }();
        const bool beneath = now->isAncestorOf(this) || (layer && now->window() == window() && !layer->isAncestorOf(now));
        if (m_substrateLayer->isAncestorOf(now) || (beneath && isVisible() && m_state.isRunning())) {
            QPointer<ZanthIntro> self(this);
            // After the change that moved it is over: a page's own focus call may come twice.
            QTimer::singleShot(0, this, [self] {
                if (self && !self->m_detached && self->isVisible() && !self->holdsFocus(QApplication::focusWidget()))
                    self->takeFocusBack();
            });
            return;
        }
        if (m_stepLayer->isAncestorOf(now))
            m_focusedControl = now->accessibleName();
    });
    // A closing overlay leaves the next tour's layers to the next overlay.
    connect(&state, &IntroState::overlayRemoved, this, [this, bindings]() mutable {
        for (Binding& binding : bindings)
            binding.reset();
        m_detached = true;
    });
}

QWidget* ZanthIntro::clipperLayer() const { return m_clipper; }

bool ZanthIntro::isWide() const {
    const double screen = m_state.screenSize().width();
    return (screen > 0 ? screen : width()) >= kWideFrom;
}

void ZanthIntro::takeSubstrate(QWidget* substrate) {
    if (m_substrateFrame && m_substrateFrame != substrate) {
        // The store deletes the old background; a frame of ours around it goes with it.
        if (m_substrateFrame->objectName() == QLatin1String("ZanthIntro__substrate_tablet")) {
            m_substrateFrame->hide();
            m_substrateFrame->deleteLater();
        }
    }
    m_substrateFrame = nullptr;
    if (!substrate)
        return;
    QWidget* shown = substrate;
    if (isWide() && m_settings.wideFrame) {
        shown = m_settings.wideFrame(substrate);
        shown->setObjectName(QStringLiteral("ZanthIntro__substrate_tablet"));
    }
    shown->setParent(m_substrateLayer);
    shown->setGeometry(m_substrateLayer->rect());
    shown->show();
    // Reparented into the frame, the background stays hidden until it is shown itself.
    substrate->show();
    m_substrateFrame = shown;
    // Blurred once a step, after the new background is laid out.
    QPointer<QWidget> guard(substrate);
    QTimer::singleShot(0, this, [this, guard] {
        if (guard && guard == m_state.substrateLayer())
            grabBlur();
    });
}

void ZanthIntro::grabBlur() {
    const int step = m_state.currentStepIndex();
    if (step == m_blurredStep && size() == m_blurredSize)
        return;
    m_blurredStep = step;
    m_blurredSize = size();
    if (m_kit.optimizedGraphics()) {
        m_blurred = QImage();
    } else {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        const QImage grab = m_substrateLayer->grab().toImage();
        m_blurred = gaussianBlur(grab, kSigma);
        ++m_blurs;
    }
    m_clipper->update();
}

void ZanthIntro::takeMain(QWidget* main) {
    // The keyboard stays with the tour from step to step: on the control of the same name when
    // the new step has one ("Далее" pressed by Enter stays "Далее"), else on the overlay.
    const bool keep = holdsFocus(QApplication::focusWidget());
    m_main = main;
    if (main) {
        main->setParent(m_stepLayer);
        main->setGeometry(m_stepLayer->rect());
        main->show();
    }
    if (keep && !m_detached)
        takeFocusBack();
}

void ZanthIntro::takeFocusBack() {
    for (QWidget* w : stepControls()) {
        if (!m_focusedControl.isEmpty() && w->accessibleName() == m_focusedControl) {
            w->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
    setFocus(Qt::OtherFocusReason);
}

bool ZanthIntro::holdsFocus(QWidget* focused) const {
    // No focus at all: the control that had it went with its step.
    return !focused || focused == this || isAncestorOf(focused);
}

QList<QWidget*> ZanthIntro::stepControls() const {
    QList<QWidget*> controls;
    // The current step's alone: the one before may still stand in the layer while it goes.
    const QWidget* root = m_main ? m_main.data() : m_stepLayer;
    QWidget* start = window();
    QWidget* w = start;
    do {
        if (root->isAncestorOf(w) && w->isVisible() && w->isEnabled() &&
            (w->focusPolicy() & Qt::TabFocus) == Qt::TabFocus && !controls.contains(w))
            controls << w;
        w = w->nextInFocusChain();
    } while (w && w != start);
    return controls;
}

bool ZanthIntro::focusNextPrevChild(bool next) {
    if (m_detached)
        return QWidget::focusNextPrevChild(next);
    const QList<QWidget*> controls = stepControls();
    if (controls.isEmpty()) {
        setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
        return true;
    }
    const qsizetype at = controls.indexOf(QApplication::focusWidget());
    const qsizetype n = controls.size();
    const qsizetype to = at < 0 ? (next ? 0 : n - 1) : (at + (next ? 1 : n - 1)) % n;
    controls.at(to)->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}

void ZanthIntro::place() {
    const QRect all = rect();
    m_substrateLayer->setGeometry(all);
    if (m_substrateFrame)
        m_substrateFrame->setGeometry(m_substrateLayer->rect());
    m_clipper->setGeometry(all);
    m_tap->setGeometry(all);
    m_stepLayer->setGeometry(isWide() ? all.adjusted(kStepLayerLeftWide, 0, 0, 0) : all);
    if (m_main)
        m_main->setGeometry(m_stepLayer->rect());
    m_stepLayer->setObjectName(isWide() ? QStringLiteral("ZanthIntro__stepBuilder_tablet")
                                        : QStringLiteral("ZanthIntro__stepBuilder_minPhone"));
}

void ZanthIntro::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (m_detached)
        return;
    const bool wide = isWide();
    const bool crossed = wide != m_wasWide;
    m_wasWide = wide;
    place();
    if (crossed && m_state.substrateLayer())
        takeSubstrate(m_state.substrateLayer());
    // The step's focus and bubble follow the new size at once; the blur is taken again.
    m_blurredStep = -1;
    m_state.retake();
    QTimer::singleShot(0, this, [this] { grabBlur(); });
}

void ZanthIntro::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    m_wasWide = isWide();
    place();
    setFocus(Qt::OtherFocusReason);
}

void ZanthIntro::keyPressEvent(QKeyEvent* event) {
    const bool back = event->key() == Qt::Key_Escape ||
                      (event->key() == Qt::Key_Left && event->modifiers().testFlag(Qt::AltModifier)) ||
                      event->key() == Qt::Key_Back;
    if (back && m_state.isRunning()) {
        m_state.prev();
        event->accept();
        return;
    }
    const bool forward = (event->key() == Qt::Key_Right &&
                          (event->modifiers() & ~(Qt::AltModifier | Qt::KeypadModifier)) == Qt::NoModifier) ||
                         event->key() == Qt::Key_Forward;
    if (forward && m_state.isRunning()) {
        m_state.next();
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void ZanthIntro::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::BackButton && m_state.isRunning()) {
        m_state.prev();
        event->accept();
        return;
    }
    QWidget::mousePressEvent(event);
}

} // namespace zanth::intro
