/*
 * Measures and paints a small draft mark in three modes. sizeHint() and paintEvent() take their
 * label from the same labelBox() and must agree on the gaps, so a spacing changed in one has to be
 * changed in the other. Colours and text styles are read from the kit's theme at each call.
 */
#include "zanth_draft.h"

#include "zanth_common/ui/primitives/glyph_icon.h"
#include "zanth_common/ui/primitives/text_box.h"

#include <QPainter>

#include <cmath>

namespace zanth {

namespace {

constexpr int kPadding = 6;
constexpr double kGlyphPx = 16;
constexpr double kRadius = 4;

} // namespace

ZanthDraft::ZanthDraft(KitContext& kit, DraftViewMode mode, QWidget* parent)
    : QWidget(parent), m_kit(kit), m_mode(mode) {
    // Fixed both ways, so layouts keep to the size hint; the painting counts on that, as the green
    // box fills the whole widget.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // Mouse events go to what lies beneath, so a mark laid over a button does not swallow its
    // taps.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

QString ZanthDraft::text() const {
    switch (m_mode) {
    case DraftViewMode::full:
        return QStringLiteral("ЧЕРНОВИК");
    case DraftViewMode::withoutBackground:
        return QStringLiteral("Черновик");
    // This mode has no words; measuring and painting both handle it without laying out a label.
    case DraftViewMode::icon:
        break;
    }
    return {};
}

namespace {

TextBox labelBox(const ZanthTheme& theme, DraftViewMode mode, const QString& text) {
    TextBox box;
    TextStyle style = theme.text(TextRole::bodyLarge);
    if (mode == DraftViewMode::full)
        style = style.withSize(10).withWeight(700).withLetterSpacing(1.7).withColour(
            qcolor(theme.colors().white));
    else
        style = style.withSize(12).withColour(qcolor(theme.colors().accentText));
    box.setStyle(style);
    box.setText(text);
    box.setMaxLines(1);
    box.setSoftWrap(false);
    return box;
}

} // namespace

QSize ZanthDraft::sizeHint() const {
    const ZanthTheme& theme = m_kit.theme();
    const int glyph = static_cast<int>(kGlyphPx);
    switch (m_mode) {
    case DraftViewMode::icon:
        return QSize(glyph + 2 * kPadding, glyph + 2 * kPadding);
    case DraftViewMode::full: {
        const QSizeF label = labelBox(theme, m_mode, text()).sizeForWidth();
        // From left to right: 2, the label, a gap of 8, the glyph and 2. A label 60.3 wide is
        // rounded up to 61, which gives 2 + 61 + 8 + 16 + 2 = 89, and 101 with the padding of 6 on
        // both sides. Rounding down could cut the text.
        const int inner = 2 + static_cast<int>(std::ceil(label.width())) + 8 + glyph + 2;
        return QSize(inner + 2 * kPadding,
                     std::max(glyph, static_cast<int>(std::ceil(label.height()))) + 2 * kPadding);
    }
    case DraftViewMode::withoutBackground: {
        const QSizeF label = labelBox(theme, m_mode, text()).sizeForWidth();
        // There is no box and so no padding: a label 55.2 wide gives 16 + 8 + 56 = 80.
        return QSize(glyph + 8 + static_cast<int>(std::ceil(label.width())),
                     std::max(glyph, static_cast<int>(std::ceil(label.height()))));
    }
    }
    return {};
}

void ZanthDraft::paintEvent(QPaintEvent*) {
    const ZanthTheme& theme = m_kit.theme();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor green = qcolor(theme.colors().brandGreen);
    const QColor white = qcolor(theme.colors().white);
    const QRectF all(rect());
    if (m_mode == DraftViewMode::withoutBackground) {
        const QRectF glyphBox(0, (all.height() - kGlyphPx) / 2, kGlyphPx, kGlyphPx);
        glyph::paint(painter, glyphBox, kPlainGlyph, kGlyphPx, green, ZanthTheme::iconFamily());
        const TextBox label = labelBox(theme, m_mode, text());
        const QSizeF size = label.sizeForWidth();
        label.paint(painter, QRectF(kGlyphPx + 8, (all.height() - size.height()) / 2, size.width() + 1,
                                    size.height()));
        return;
    }
    painter.setPen(Qt::NoPen);
    painter.setBrush(green);
    painter.drawRoundedRect(all, kRadius, kRadius);
    const QRectF inner = all.adjusted(kPadding, kPadding, -kPadding, -kPadding);
    if (m_mode == DraftViewMode::icon) {
        glyph::paint(painter, inner, kDraftGlyph, kGlyphPx, white, ZanthTheme::iconFamily());
        return;
    }
    const TextBox label = labelBox(theme, m_mode, text());
    const QSizeF size = label.sizeForWidth();
    label.paint(painter, QRectF(inner.left() + 2, inner.top() + (inner.height() - size.height()) / 2,
                                size.width() + 1, size.height()));
    // The glyph is set from the right edge and the label from the left, so the gap of 8 between
    // them exists only because sizeHint() adds it to the width.
    const QRectF glyphBox(inner.right() - 2 - kGlyphPx, inner.top() + (inner.height() - kGlyphPx) / 2,
                          kGlyphPx, kGlyphPx);
    glyph::paint(painter, glyphBox, kDraftGlyph, kGlyphPx, white, ZanthTheme::iconFamily());
}

} // namespace zanth
