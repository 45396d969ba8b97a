/*
 * Fits a photo pager with a product's pictures so that it can lie inside a larger page. The
 * constructor resolves the addresses, decides once whether the strip swipes, and builds the
 * counter only if it does; makePicture then supplies the widget for a page. While swiping is on,
 * the index runs both ways: a turned page writes it to the store, and a change in the store turns
 * the page. The input handlers use the same m_swipes flag to choose which events PhotoPager gets
 * to see.
 */
#include "motivation_image_view.h"

#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/ui_image_view.h"
#include "zanth_common/ui/primitives/focus_ring.h"
#include "zanth_common/ui/primitives/text_view.h"
#include "zanth_common/ui/theme/motivation_styles.h"
#include "zanth_common/ui/theme/zanth_theme.h"
#include "zanth_common/ui/bind/bind.h"
#include "zanth_motivation/stores/motivation_market_states.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTouchEvent>
#include <QVBoxLayout>
#include <QWheelEvent>

namespace zanth::motivation {

namespace {

// The counter's rounded grey ground.
class CounterGround : public QWidget {
public:
    CounterGround(double radius, QWidget* parent) : QWidget(parent), m_radius(radius) {
        // A press or drag that begins on the counter goes to the strip beneath it, as if the
        // counter were not there.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(qcolor(kMotivationStyle.counterGround));
        p.drawRoundedRect(QRectF(rect()), m_radius, m_radius);
    }

private:
    double m_radius;
};

constexpr int kCounterInset = 12;

} // namespace

MotivationImageView::MotivationImageView(KitContext& kit, Settings settings, QWidget* parent)
    : PhotoPager(kit, parent), m_kit(kit), m_settings(std::move(settings)) {
    setObjectName(QStringLiteral("MotivationImageView"));
    setAccessibleName(m_settings.name);
    // The strip lies on the page's ground, not on the viewer's black.
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    setFocusPolicy(Qt::TabFocus);
    const double radius = m_settings.cornerRadius;
    // The ring gets the same corner radius as the pictures. The lambda holds a copy of it, since
    // it is called long after the constructor's locals are gone.
    FocusRing::attachOverOwnChildren(this, [radius](const QRectF& r) {
        QPainterPath path;
        path.addRoundedRect(r, radius, radius);
        return path;
    });
    if (m_settings.height > 0)
        setFixedHeight(m_settings.height);
    if (m_settings.width > 0)
        setFixedWidth(m_settings.width);
    // A null state counts as no pictures and ends at the early return below, so the code after
    // that return may use the state unchecked.
    const QList<StorageFile> files = m_settings.state ? m_settings.state->images() : QList<StorageFile>();
    for (const StorageFile& f : files)
        m_urls << f.url(m_settings.storageBase).toString();
    // On this way out no pages are set, m_swipes stays false and m_counterBox stays null, which is
    // why placeCounter has to cope with a missing box when a resize arrives.
    if (m_urls.isEmpty()) {
        hide();
        return;
    }
    // The counter setting is also the switch for swiping: with it off, five pictures still make a
    // strip of one page.
    m_swipes = !m_settings.unavailable && m_settings.counter && m_urls.size() > 1;
    // Without swiping the first page is all there is to see.
    const int start = m_swipes ? std::clamp(m_settings.state->imageIndex(), 0, int(m_urls.size()) - 1) : 0;
    setPages(m_swipes ? int(m_urls.size()) : 1, start);
    if (m_swipes) {
        m_counterBox = new CounterGround(m_settings.counterRadius, this);
        auto* row = new QHBoxLayout(m_counterBox);
        row->setContentsMargins(m_settings.counterPadding);
        TextStyle style = kit.theme().text(TextRole::bodySmall).withSize(m_settings.counterTextSize);
        style = style.withColour(qcolor(kMotivationStyle.white));
        m_counter = new TextView(counterText(), style, m_counterBox);
        row->addWidget(m_counter);
        MotivationImageViewState* state = m_settings.state;
        // Connected after setPages, so setting up the first page writes nothing to the store
        // through this handler. The text changes before the box is placed, since its width follows
        // the text: "10/10" needs more room than "9/10".
        connect(this, &PhotoPager::currentChanged, this, [this, state](int index) {
            state->setImageIndex(index);
            m_counter->setText(counterText());
            placeCounter();
        });
        // The store may turn the page too (a page built anew over a kept store).
        bind(this, state->bindableImageIndex(), [this](int index) {
            // This check ends the round trip: a page turned by hand writes its index to the store,
            // which reports the same number back here, and nothing more happens.
            if (index != currentIndex())
                goTo(index, false);
        });
        placeCounter();
    }
}

// Pages count from 0 and the reader from 1, so index 0 of five pictures reads "1/5".
QString MotivationImageView::counterText() const {
    return m_swipes ? QStringLiteral("%1/%2").arg(currentIndex() + 1).arg(m_urls.size()) : QString();
}

// The state is used unchecked, as pages are set only when it has yielded at least one address. The
// blurhash comes from the list as it is now, so the index is checked against that list and not
// against m_urls.
QWidget* MotivationImageView::makePicture(int index) {
    UIImageView::Settings s;
    const QList<StorageFile> files = m_settings.state->images();
    s.fit = BoxFit::cover;
    s.cornerRadius = CornerRadii::all(m_settings.cornerRadius);
    if (m_settings.height > 0)
        s.height = m_settings.height;
    if (index < files.size() && files.at(index).blurhash)
        s.blurHash = files.at(index).blurhash;
    // An unavailable strip has a single page, so the first address is used whatever the index.
    if (m_settings.unavailable) {
        s.source = m_urls.value(0) + QStringLiteral("/?preview=true");
        s.colourFilter = PictureBox::ColourFilter{qcolor(kMotivationStyle.veil)};
        auto* veil = new QWidget();
        auto* column = new QVBoxLayout(veil);
        TextStyle style = m_kit.theme().text(TextRole::bodyLarge).withSize(14).withColour(qcolor(kMotivationStyle.white));
        auto* text = new TextView(QStringLiteral("Доступно\nс ограничениями"), style, veil);
        text->setAlignment(Qt::AlignCenter);
        text->setObjectName(QStringLiteral("MotivationImageViewUnavailable"));
        column->addWidget(text, 0, Qt::AlignCenter);
        s.overlay = veil;
    } else {
        s.source = m_urls.value(index);
    }
    return new UIImageView(m_kit, s);
}

void MotivationImageView::tapped(QPointF) {
    if (m_settings.onTap)
        m_settings.onTap();
}

// Replaces PhotoPager's own painting. It belongs together with WA_OpaquePaintEvent being off: with
// the attribute on, Qt would expect this widget to fill the area behind the pages.
void MotivationImageView::paintEvent(QPaintEvent*) {
    // The pages draw themselves over the page's ground.
}

void MotivationImageView::resizeEvent(QResizeEvent* event) {
    PhotoPager::resizeEvent(event);
    placeCounter();
}

// Only the moves are held back from a strip that does not swipe; presses and releases still reach
// the pager.
void MotivationImageView::mouseMoveEvent(QMouseEvent* event) {
    if (m_swipes)
        PhotoPager::mouseMoveEvent(event);
}

// Qt offers an ignored wheel event to the parent widget, and so the surrounding page gets it.
void MotivationImageView::wheelEvent(QWheelEvent* event) {
    event->ignore();
}

// Keys not handled here skip PhotoPager and go straight to QWidget, so none of the pager's other
// shortcuts work on a strip. An arrow key on a strip that does not swipe takes the same way.
void MotivationImageView::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Right:
        if (m_swipes) {
            PhotoPager::keyPressEvent(event);
            return;
        }
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        tapped({});
        return;
    default:
        break;
    }
    QWidget::keyPressEvent(event);
}

bool MotivationImageView::event(QEvent* event) {
    switch (event->type()) {
    // Goes round PhotoPager, so trackpad gestures do not reach its handling.
    case QEvent::NativeGesture:
        return QWidget::event(event);
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
        // A strip neither zooms nor closes: only a one-finger drag of a swiping strip and a tap.
        if (static_cast<QTouchEvent*>(event)->points().size() != 1) {
            event->accept();
            return true;
        }
        // The begin and end of the touch still go to the pager, only the movement between them is
        // swallowed.
        if (!m_swipes && event->type() == QEvent::TouchUpdate) {
            event->accept();
            return true;
        }
        break;
    default:
        break;
    }
    return PhotoPager::event(event);
}

// Runs after construction, a page turn and a resize, because the place depends on both the strip's
// size and the text's. Right and bottom are the fallback when no other flag is set. In a strip 300
// wide, a box of 40 gets x = 248 at the right, 12 at the left and 130 in the centre.
void MotivationImageView::placeCounter() {
    if (!m_counterBox)
        return;
    m_counterBox->adjustSize();
    const QSize box = m_counterBox->sizeHint();
    const Qt::Alignment a = m_settings.counterAlignment;
    int x = width() - kCounterInset - box.width();
    if (a & Qt::AlignLeft)
        x = kCounterInset;
    else if (a & Qt::AlignHCenter)
        x = (width() - box.width()) / 2;
    int y = height() - kCounterInset - box.height();
    if (a & Qt::AlignTop)
        y = kCounterInset;
    else if (a & Qt::AlignVCenter)
        y = (height() - box.height()) / 2;
    m_counterBox->setGeometry(x, y, box.width(), box.height());
    // Keeps the counter above page widgets that were stacked over it in the meantime.
    m_counterBox->raise();
}

} // namespace zanth::motivation
