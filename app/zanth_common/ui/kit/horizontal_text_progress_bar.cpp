#include "horizontal_text_progress_bar.h"

#include "zanth_common/ui/primitives/backdrop_blur.h"
#include "zanth_common/ui/primitives/focus_ring.h"
#include "zanth_common/ui/primitives/text_box.h"
#include "zanth_common/utils/ru_plural.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace zanth {

namespace {

constexpr double kBarLeft = 16;
constexpr double kBarTop = 12;
constexpr double kBarRight = 16;
constexpr double kBarBottom = 24;
constexpr double kBarRowGap = 12;
constexpr double kBarTrackHeight = 4;
constexpr double kBarThumbRadius = 6;
constexpr double kBarThumbRing = 3;

TextStyle progressTextStyle(const KitContext& kit) {
    return kit.theme().text(TextRole::titleSmall).withSize(12).withLetterSpacing(0.2).withColour(Qt::white);
}

double progressRowHeight(const KitContext& kit) {
    TextBox box;
    box.setText(QStringLiteral("0"));
    box.setStyle(progressTextStyle(kit));
    return box.sizeForWidth().height();
}

} // namespace

// Text and slider over the glass.
class HorizontalTextProgressBar::Face : public QWidget {
public:
    explicit Face(HorizontalTextProgressBar& bar) : QWidget(&bar), m_bar(bar) {
        setFocusPolicy(Qt::StrongFocus);
        setCursor(Qt::PointingHandCursor);
        FocusRing::attach(this);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const Settings& s = m_bar.m_settings;
        const TextStyle style = progressTextStyle(m_bar.m_kit);
        const double row = progressRowHeight(m_bar.m_kit);
        const double inner = width() - kBarLeft - kBarRight;

        TextBox percent;
        percent.setText(QString::number(s.percent) + QLatin1Char('%'));
        percent.setStyle(style);
        percent.setMaxLines(1);
        const double percentWidth = percent.sizeForWidth().width();
        percent.paint(p, QRectF(width() - kBarRight - percentWidth, kBarTop, percentWidth, row));

        TextBox left;
        left.setText(remainingText(s.pagesCount, s.currentPage, s.finalText));
        left.setStyle(style);
        left.setMaxLines(1);
        left.paint(p, QRectF(kBarLeft, kBarTop, std::max(0.0, inner - percentWidth - 8), row));

        const QRectF track = m_bar.trackRect();
        const double at = track.left() + track.width() * std::clamp(s.percent, 0, 100) / 100.0;
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        p.drawRoundedRect(track, kBarTrackHeight / 2, kBarTrackHeight / 2);
        p.setBrush(QColor::fromRgba(kActive));
        p.drawRoundedRect(QRectF(track.left(), track.top(), at - track.left(), track.height()),
                          kBarTrackHeight / 2, kBarTrackHeight / 2);
        // A white disc in a ring of the thumb colour.
        const QPointF centre(at, track.center().y());
        p.setBrush(qcolor(m_bar.m_kit.theme().colors().brandGreen));
        p.drawEllipse(centre, kBarThumbRadius, kBarThumbRadius);
        p.setBrush(Qt::white);
        p.drawEllipse(centre, kBarThumbRadius - kBarThumbRing, kBarThumbRadius - kBarThumbRing);
        // Along the glass's rounded edge.
        FocusRing::paint(p, this, 10);
    }
    void mousePressEvent(QMouseEvent* event) override {
        if (event->button() != Qt::LeftButton)
            return;
        m_dragging = true;
        m_bar.dragTo(event->position().x());
    }
    void mouseMoveEvent(QMouseEvent* event) override {
        if (m_dragging)
            m_bar.dragTo(event->position().x());
    }
    void mouseReleaseEvent(QMouseEvent*) override { m_dragging = false; }
    void keyPressEvent(QKeyEvent* event) override {
        const Settings& s = m_bar.m_settings;
        const int step = event->key() == Qt::Key_Left ? -1 : event->key() == Qt::Key_Right ? 1 : 0;
        if (step == 0 || !s.onChanged) {
            QWidget::keyPressEvent(event);
            return;
        }
        s.onChanged(std::clamp(s.percent + step, 0, 100));
    }

private:
    HorizontalTextProgressBar& m_bar;
    bool m_dragging = false;
};

HorizontalTextProgressBar::HorizontalTextProgressBar(KitContext& kit, Settings settings, QWidget* parent)
    : QWidget(parent), m_kit(kit), m_settings(std::move(settings)) {
    setObjectName(QStringLiteral("horizontalTextProgressBar"));
    m_glass = new BackdropBlur(kBlurSigma, this);
    m_glass->setTint(QColor::fromRgba(kTint));
    m_glass->setCornerRadius(10);
    m_glass->setEffectsOff([&kit] { return kit.optimizedGraphics(); });
    m_face = new Face(*this);
    setMinimumHeight(kMinHeight);
    connect(&kit, &KitContext::themeChanged, this, [this] { m_face->update(); });
}

QString HorizontalTextProgressBar::remainingText(int pagesCount, int currentPage, const QString& finalText) {
    const int left = pagesCount - currentPage;
    if (left < 0)
        return {};
    if (left == 0)
        return finalText;
    const bool one = plural::ruPlural(qint64(left)) == plural::RuPlural::one;
    return (one ? QStringLiteral("Осталась ") : QStringLiteral("Осталось ")) + QString::number(left) +
           QLatin1Char(' ') +
           plural::ruPluralForm(left, QStringLiteral("страница"), QStringLiteral("страницы"),
                                QStringLiteral("страниц"), QStringLiteral("страницы"));
}

void HorizontalTextProgressBar::setValues(int pagesCount, int currentPage, int percent) {
    m_settings.pagesCount = pagesCount;
    m_settings.currentPage = currentPage;
    m_settings.percent = std::clamp(percent, 0, 100);
    m_face->update();
}

QRectF HorizontalTextProgressBar::trackRect() const {
    const double top =
        kBarTop + progressRowHeight(m_kit) + kBarRowGap + (2 * kBarThumbRadius - kBarTrackHeight) / 2;
    return {kBarLeft, top, std::max(0.0, width() - kBarLeft - kBarRight), kBarTrackHeight};
}

void HorizontalTextProgressBar::dragTo(double x) {
    const QRectF track = trackRect();
    if (!m_settings.onChanged || track.width() <= 0)
        return;
    const int value = int(std::lround(std::clamp((x - track.left()) / track.width(), 0.0, 1.0) * 100));
    if (value != m_settings.percent)
        m_settings.onChanged(value);
}

QSize HorizontalTextProgressBar::sizeHint() const {
    const double height = kBarTop + progressRowHeight(m_kit) + kBarRowGap + 2 * kBarThumbRadius + kBarBottom;
    return {320, std::max(kMinHeight, int(std::ceil(height)))};
}

void HorizontalTextProgressBar::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    m_glass->setGeometry(rect());
    m_face->setGeometry(rect());
}

} // namespace zanth
