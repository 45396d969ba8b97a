/*
 * Builds twelve tap keys in a grid of three columns and four rows and sizes the panel from the
 * width of the window that holds it. Taps go to the callbacks in the settings, which are looked up
 * at the moment of the tap. Size travels one way: showing the panel or resizing its window runs
 * fitToWindow(), which fixes the size from sizeHint(), and the resulting resizeEvent() places the
 * keys. Both ends use the same cell formula, so a change to one needs the same change in the
 * other.
 */
#include "num_panel.h"

#include "zanth_common/ui/primitives/ink_surface.h"
#include "zanth_common/ui/primitives/standard_icon.h"

#include <QEvent>
#include <QGridLayout>
#include <QLabel>

#include <algorithm>

namespace zanth {

namespace {

constexpr int kColumns = 3;
constexpr int kRows = 4;
constexpr int kRowGap = 15;
constexpr int kInset = 8;
constexpr int kBottomMargin = 24;
constexpr double kCellAspect = 1.5;
constexpr int kWindowInset = 100;

} // namespace

NumPanel::NumPanel(KitContext& kit, Settings settings, QWidget* parent)
    : QWidget(parent), m_kit(kit), m_settings(std::move(settings)) {
    setObjectName(QStringLiteral("@idNumPanel"));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    const TextStyle digitStyle = kit.theme().text(TextRole::displayLarge).withWeight(400);
    const TextStyle exitStyle = kit.theme().text(TextRole::bodyLarge).withSize(16);
    auto addText = [this](InkSurface* key, const QString& text, const TextStyle& style) {
        auto* label = new QLabel(text, key);
        label->setTextFormat(Qt::PlainText);
        label->setAlignment(Qt::AlignCenter);
        label->setFont(style.font());
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, m_settings.colour);
        label->setPalette(palette);
        // Presses go past the label to the key that holds it.
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
        auto* layout = new QGridLayout(key);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(label, 0, 0, Qt::AlignCenter);
    };
    const QList<int> digits = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    for (int digit : digits) {
        InkSurface* key = makeKey(QStringLiteral("@idNumPanelTab-%1").arg(digit), [this, digit] {
            if (m_settings.onDigit)
                m_settings.onDigit(digit);
        });
        addText(key, QString::number(digit), digitStyle);
    }
    // Keys are placed in creation order, so exit, zero and backspace must be made after the nine
    // digits and in this order: indexes 9, 10 and 11 fill the bottom row.
    InkSurface* exit = makeKey(QStringLiteral("@idNumPanelExitBtn"), [this] {
        if (m_settings.onExit)
            m_settings.onExit();
    });
    addText(exit, QStringLiteral("Назад"), exitStyle);
    InkSurface* zero = makeKey(QStringLiteral("@idNumPanelTab-0"), [this] {
        if (m_settings.onDigit)
            m_settings.onDigit(0);
    });
    addText(zero, QStringLiteral("0"), digitStyle);
    InkSurface* back = makeKey(QStringLiteral("@idNumPanelActionBtn"), [this] {
        if (m_settings.onBackspace)
            m_settings.onBackspace();
    });
    auto* icon = new StandardIcon(StandardIconShape::backspace, 30, m_settings.colour, back);
    auto* iconLayout = new QGridLayout(back);
    iconLayout->setContentsMargins(0, 0, 0, 0);
    iconLayout->addWidget(icon, 0, 0, Qt::AlignCenter);
}

InkSurface* NumPanel::makeKey(const QString& label, std::function<void()> onTap) {
    auto* key = new InkSurface(this);
    key->setObjectName(label);
    key->setAccessibleName(label);
    key->setOnTap(std::move(onTap));
    m_keys << key;
    return key;
}

InkSurface* NumPanel::key(const QString& label) const {
    for (InkSurface* key : m_keys) {
        if (key->objectName() == label)
            return key;
    }
    return nullptr;
}

int NumPanel::panelWidth() const {
    const QWidget* w = window();
    // A panel that is its own window would measure itself, so it takes 400 instead, which gives a
    // width of 300.
    const int windowWidth = w && w != this ? w->width() : 400;
    return std::max(0, windowWidth - kWindowInset);
}

// For a width of 300 and no safe area, cells are (300 - 16) / 3 = 94.67 wide and 63 high, so the
// height is 16 + 4 * 63 + 3 * 15 + 24 = 337.
QSize NumPanel::sizeHint() const {
    const int w = panelWidth();
    const double cellWidth = (w - 2.0 * kInset) / kColumns;
    const int cellHeight = static_cast<int>(cellWidth / kCellAspect);
    const int h =
        2 * kInset + kRows * cellHeight + (kRows - 1) * kRowGap + kBottomMargin + m_settings.bottomSafeArea;
    return QSize(w, h);
}

void NumPanel::fitToWindow() {
    setFixedSize(sizeHint());
}

void NumPanel::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The panel may be shown again under another window, so the filter moves with it: off the old
    // window, if that still exists, and onto the new one.
    if (QWidget* w = window(); w != this && w != m_watched) {
        if (m_watched)
            m_watched->removeEventFilter(this);
        m_watched = w;
        w->installEventFilter(this);
    }
    fitToWindow();
}

bool NumPanel::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_watched && event->type() == QEvent::Resize)
        fitToWindow();
    return QWidget::eventFilter(watched, event);
}

void NumPanel::resizeEvent(QResizeEvent*) {
    const double cellWidth = (width() - 2.0 * kInset) / kColumns;
    const int cellHeight = static_cast<int>(cellWidth / kCellAspect);
    for (int i = 0; i < m_keys.size(); ++i) {
        // Index 10 gives row 3, column 1, the zero key. The offset is truncated after multiplying,
        // so lost fractions don't add up: with cells of 94.67 the third column starts at 8 + 189,
        // not 8 + 188.
        const int row = i / kColumns;
        const int column = i % kColumns;
        m_keys[i]->setGeometry(kInset + static_cast<int>(column * cellWidth),
                               kInset + row * (cellHeight + kRowGap), static_cast<int>(cellWidth),
                               cellHeight);
    }
}

} // namespace zanth
