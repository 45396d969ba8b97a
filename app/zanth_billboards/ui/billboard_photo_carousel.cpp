/*
 * Lays all photos on top of one another and shows only the current one, with the counter and
 * arrows over it. Keys, arrows, the wheel and drags all go through step(), which stops at the ends
 * and reports a change; setIndex() does the switch itself and reports nothing. Drags are
 * recognised in an event filter on the photos' surfaces, so that a press that does not become a
 * drag still ends as an ordinary tap. The children are in no layout: place() sets their geometry
 * after each resize and switch.
 */
#include "billboard_photo_carousel.h"

#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/ui_image_view.h"
#include "zanth_common/ui/kit/zanth_icon_button.h"
#include "zanth_common/ui/primitives/focus_ring.h"
#include "zanth_common/ui/primitives/ink_surface.h"
#include "zanth_common/ui/primitives/text_view.h"
#include "zanth_common/ui/theme/zanth_theme.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QWheelEvent>
#include <cmath>

namespace zanth::billboards {

namespace {
constexpr char32_t kPreviousGlyph = 59734;
constexpr char32_t kNextGlyph = 59730;
} // namespace

BillboardPhotoCarousel::BillboardPhotoCarousel(KitContext& kit, Settings settings, QWidget* parent)
    : QWidget(parent), m_kit(kit), m_settings(std::move(settings)) {
    setObjectName(QStringLiteral("BillboardPhotoCarousel"));
    // Tab gives the carousel focus; a click on a photo does not.
    setFocusPolicy(Qt::TabFocus);
    setAccessibleName(QStringLiteral("Фотографии"));
    FocusRing::attach(this);
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    for (int i = 0; i < m_settings.urls.size(); ++i) {
        auto* surface = new InkSurface(this);
        surface->setObjectName(QStringLiteral("BillboardPhoto"));
        surface->setAccessibleName(QStringLiteral("Фото %1").arg(i + 1));
        surface->setOnTap([this, i] {
            if (m_settings.onTap)
                m_settings.onTap(i);
        });
        UIImageView::Settings picture;
        picture.source = m_settings.urls[i];
        picture.userPickedFile = m_settings.pickedFiles;
        picture.cornerRadius = CornerRadii::all(20);
        picture.fit = BoxFit::cover;
        auto* view = new UIImageView(kit, picture, surface);
        // The picture lets the mouse through to its surface, where both the tap and the event
        // filter are waiting.
        view->setAttribute(Qt::WA_TransparentForMouseEvents);
        view->setObjectName(QStringLiteral("BillboardPhotoPicture"));
        surface->installEventFilter(this);
        m_photos << surface;
    }
    // With fewer than two photos the arrows, counter and veil are never made, so their pointers
    // stay null and are checked before use.
    if (count() > 1) {
        auto arrow = [this, &kit](char32_t glyph, const QString& name, int by) {
            ZanthIconButton::Settings s;
            s.icon = glyph;
            s.iconSize = 16;
            s.size = 32;
            s.tooltip = name;
            s.semanticLabel = name;
            s.background = qcolor(kit.theme().colors().spinnerVeil);
            s.iconColour = qcolor(kit.theme().colors().white);
            s.onTap = [this, by] { step(by); };
            auto* button = new ZanthIconButton(kit, s, this);
            button->setAccessibleName(name);
            if (InkSurface* surface = button->surface())
                surface->setAccessibleName(name);
            return button;
        };
        m_previous = arrow(kPreviousGlyph, QStringLiteral("Предыдущее фото"), -1);
        m_next = arrow(kNextGlyph, QStringLiteral("Следующее фото"), 1);
        // The counter's rounded veil is a widget of its own, so it lies over the photo below.
        m_counterVeil = new QWidget(this);
        m_counterVeil->setObjectName(QStringLiteral("BillboardPhotoCounterVeil"));
        m_counterVeil->setAttribute(Qt::WA_StyledBackground, true);
        m_counterVeil->setAttribute(Qt::WA_TransparentForMouseEvents);
        // The same in both themes: it lies on the photo, not on the page.
        m_counterVeil->setStyleSheet(QStringLiteral("#BillboardPhotoCounterVeil { background: %1; border-radius: 12px; }")
                                         .arg(qcolor(app_colors::photoTextVeil).name(QColor::HexArgb)));
        m_counter = new TextView(QString(), kit.theme().text(TextRole::bodySmall).withColour(qcolor(kit.theme().colors().white)), this);
        m_counter->setObjectName(QStringLiteral("BillboardPhotoCounter"));
        m_counter->setAlignment(Qt::AlignCenter);
    }
    // Comes last, since it sets the visibility, text and place of everything made above.
    setIndex(m_settings.index);
}

QString BillboardPhotoCarousel::counterText() const {
    return count() > 1 ? QString::number(m_index + 1) + QLatin1Char('/') + QString::number(count()) : QString();
}

void BillboardPhotoCarousel::setIndex(int index) {
    // An empty list is handled apart because std::clamp needs its lower bound not to exceed the
    // upper, and here that would be 0 and -1. With 3 photos an index of 7 becomes 2.
    m_index = count() == 0 ? 0 : std::clamp(index, 0, count() - 1);
    for (int i = 0; i < m_photos.size(); ++i)
        m_photos[i]->setVisible(i == m_index);
    if (m_counter)
        m_counter->setText(counterText());
    if (m_previous)
        m_previous->setVisible(m_index > 0);
    if (m_next)
        m_next->setVisible(m_index < count() - 1);
    place();
    update();
}

// On the last of 3 photos a step of 1 gives 3, clamped back to 2, so nothing is redrawn or
// reported. The callback runs after the switch and sees the new index().
void BillboardPhotoCarousel::step(int by) {
    const int next = std::clamp(m_index + by, 0, std::max(0, count() - 1));
    if (next == m_index)
        return;
    setIndex(next);
    if (m_settings.onIndexChanged)
        m_settings.onIndexChanged(next);
}

// A handled key is used up even when it changes nothing, as with Left on the first photo, so it
// does not travel on to the parent. Other keys go to the base class.
void BillboardPhotoCarousel::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Left:
        step(-1);
        return;
    case Qt::Key_Right:
        step(1);
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        if (m_settings.onTap && count() > 0)
            m_settings.onTap(m_index);
        return;
    default:
        QWidget::keyPressEvent(event);
    }
}

void BillboardPhotoCarousel::wheelEvent(QWheelEvent* event) {
    const int dx = event->angleDelta().x();
    // A purely vertical wheel is left to the base class, so that a scrolling page around the
    // carousel can still take it.
    if (dx == 0) {
        QWidget::wheelEvent(event);
        return;
    }
    // Only the sign counts: each event moves by one photo at most, however large its delta.
    step(dx < 0 ? 1 : -1);
    event->accept();
}

bool BillboardPhotoCarousel::eventFilter(QObject* watched, QEvent* event) {
    auto* photo = qobject_cast<QWidget*>(watched);
    if (!photo || !m_photos.contains(photo))
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton) {
            // Global coordinates, because the photo itself moves during a drag and its local ones
            // would shift with it. The press is passed on, so the surface can still make a tap of
            // it.
            m_pressAt = mouse->globalPosition();
            m_dragging = false;
        }
        break;
    }
    case QEvent::MouseMove: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (!m_pressAt || !(mouse->buttons() & Qt::LeftButton))
            break;
        const QPointF moved = mouse->globalPosition() - *m_pressAt;
        // A drag begins once the sideways distance reaches the platform's threshold and exceeds
        // the vertical one. With a threshold of 10, a move of (12, 4) starts it and (12, 15) does
        // not. Once begun, it lasts until the release.
        if (!m_dragging && std::abs(moved.x()) >= QApplication::startDragDistance() &&
            std::abs(moved.x()) > std::abs(moved.y()))
            m_dragging = true;
        if (m_dragging) {
            // The photo follows the hand, so the user sees which way it will turn.
            photo->move(int(moved.x()), 0);
            return true;
        }
        break;
    }
    case QEvent::MouseButtonRelease: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() != Qt::LeftButton || !m_pressAt)
            break;
        const double dx = mouse->globalPosition().x() - m_pressAt->x();
        const bool dragged = m_dragging;
        // The state is cleared before any event or callback goes out, so whatever these set off
        // finds no drag under way.
        m_pressAt.reset();
        m_dragging = false;
        if (!dragged)
            break;
        // The surface still holds its press: a release outside it lets it go without a tap.
        QMouseEvent away(QEvent::MouseButtonRelease, QPointF(-1, -1), photo->mapToGlobal(QPointF(-1, -1)),
                         Qt::LeftButton, Qt::NoButton, mouse->modifiers());
        // The filter is taken off so that the made-up release goes straight to the surface. The
        // real release is swallowed by the return below.
        photo->removeEventFilter(this);
        QCoreApplication::sendEvent(photo, &away);
        photo->installEventFilter(this);
        // Puts the dragged photo back first, because step() returns early at either end and would
        // leave it displaced.
        place();
        // Dragging left brings the next photo: pressed at x 400 and released at 320, dx is -80 and
        // the step is 1.
        step(dx < 0 ? 1 : -1);
        return true;
    }
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

void BillboardPhotoCarousel::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    place();
}

// Hidden photos are sized too, so each is ready when its turn comes. The order of the raise()
// calls matters: the veil goes above the photos, the counter above its veil, and then the arrows.
void BillboardPhotoCarousel::place() {
    for (QWidget* photo : m_photos) {
        photo->setGeometry(rect());
        if (auto* view = photo->findChild<UIImageView*>())
            view->setGeometry(photo->rect());
    }
    if (m_counter) {
        const QSize size(56, 24);
        // Centred, 12 above the bottom edge: in a carousel of 320 by 180 the counter lies at (132,
        // 144).
        const QRect at(QPoint((width() - size.width()) / 2, height() - 12 - size.height()), size);
        m_counterVeil->setGeometry(at);
        m_counterVeil->raise();
        m_counter->setGeometry(at);
        m_counter->raise();
    }
    if (m_previous) {
        // The size is settled first, since the position below is worked out from it.
        m_previous->adjustSize();
        m_previous->move(8, (height() - m_previous->height()) / 2);
        m_previous->raise();
    }
    if (m_next) {
        m_next->adjustSize();
        m_next->move(width() - 8 - m_next->width(), (height() - m_next->height()) / 2);
        m_next->raise();
    }
}

void BillboardPhotoCarousel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The radius matches the photos' rounded corners.
    FocusRing::paint(p, this, 20);
}

} // namespace zanth::billboards
