/*
 * Stacks a blurred backdrop and a one-line text in the same box without a layout. The size hints
 * are worked out from the text and its padding, and the resize handler gives both children their
 * geometry. The backdrop is created first, so it lies beneath the text.
 */
#include "bubble_box.h"

#include "zanth_common/ui/primitives/backdrop_blur.h"
#include "zanth_common/ui/primitives/text_view.h"

namespace zanth {

namespace {

constexpr int kPadH = 8;
constexpr int kPadV = 4;
constexpr double kRadius = 8;

} // namespace

BubbleBox::BubbleBox(KitContext& kit, Settings settings, QWidget* parent) : QWidget(parent) {
    const ZanthTheme& theme = kit.theme();
    m_blur = new BackdropBlur(kSigma, this);
    // Its own sigma holds in the optimized mode as well: the label must stay readable.
    m_blur->setEffectsOff([] { return false; });
    m_blur->setTint(qcolor(withOpacity(theme.colors().white, 0.3)));
    m_blur->setCornerRadius(kRadius);
    const TextStyle style = settings.textStyle.value_or(
        theme.text(TextRole::titleMedium).withColour(qcolor(theme.colors().white)).withLetterSpacing(0.2));
    m_text = new TextView(settings.text, style, this);
    m_text->setMaxLines(1);
    m_text->setSoftWrap(false);
    m_text->setAlignment(settings.textAlignment);
    m_blur->setTextsOver([text = m_text]() -> QList<const TextView*> { return {text}; },
                         qcolor(theme.colors().black), qcolor(theme.colors().white));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

QSize BubbleBox::sizeHint() const {
    return m_text->sizeHint() + QSize(2 * kPadH, 2 * kPadV);
}

QSize BubbleBox::minimumSizeHint() const {
    // Height is never given up but width is, down to the padding alone: a 60 by 20 text asks for
    // 76 by 28 and accepts 16 by 28.
    return QSize(2 * kPadH, m_text->sizeHint().height() + 2 * kPadV);
}

void BubbleBox::resizeEvent(QResizeEvent*) {
    m_blur->setGeometry(rect());
    m_text->setGeometry(rect().adjusted(kPadH, kPadV, -kPadH, -kPadV));
}

} // namespace zanth
