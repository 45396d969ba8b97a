/*
 * Shows a content widget either whole or cut off under a button band, following the store's flag.
 * A tap on the band only sets that flag; the binding then calls apply, which removes the band,
 * lifts the height limit and lays the widget out again. The band's existence is itself the cut
 * state that the size methods read.
 */
#include "zanth_read_more.h"

#include "zanth_common/ui/bind/bind.h"
#include "zanth_common/ui/kit/zanth_read_more_button_text.h"

namespace zanth {

ZanthReadMore::ZanthReadMore(KitContext& kit, ZanthReadMoreStateLocal& state, QWidget* content,
                             std::optional<QColor> background, QWidget* parent)
    : QWidget(parent), m_kit(kit), m_state(&state), m_content(content), m_background(background) {
    if (m_content)
        m_content->setParent(this);
    bind(this, state.bindableIsShow(), [this](bool show) { apply(show); });
}

// A repeated false keeps the existing band. The band has to change before updateGeometry, because
// heightForWidth reads isCut.
void ZanthReadMore::apply(bool show) {
    if (show) {
        delete m_band;
        m_band = nullptr;
    } else if (!m_band) {
        QPointer<ZanthReadMoreStateLocal> state = m_state;
        m_band = new ZanthReadMoreButtonText(
            m_kit,
            [state] {
                if (state)
                    state->showSet(true);
            },
            m_background, this);
        m_band->show();
    }
    setMaximumHeight(show ? QWIDGETSIZE_MAX : kCutHeight);
    updateGeometry();
    // The size may stay the same, and then Qt sends no resize, so the layout is run by hand; the
    // handler ignores its argument.
    resizeEvent(nullptr);
}

int ZanthReadMore::contentHeight(int width) const {
    if (!m_content)
        return 0;
    return m_content->hasHeightForWidth() ? m_content->heightForWidth(width) : m_content->sizeHint().height();
}

int ZanthReadMore::heightForWidth(int width) const {
    return isCut() ? kCutHeight : contentHeight(width);
}

QSize ZanthReadMore::sizeHint() const {
    const int w = m_content ? m_content->sizeHint().width() : 0;
    return QSize(w, heightForWidth(w));
}

// The content gets its full height even when cut, and this widget's bounds clip it: of 600 px, the
// top 240 stay visible.
void ZanthReadMore::resizeEvent(QResizeEvent*) {
    if (m_content)
        m_content->setGeometry(0, 0, width(), contentHeight(width()));
    if (m_band) {
        const int h = m_band->sizeHint().height();
        m_band->setGeometry(0, height() - h, width(), h);
        m_band->raise();
    }
}

} // namespace zanth
