/*
 * Swaps a widget's content when the bottom inset of the kit context goes from zero to positive or
 * back. The insets object is a direct child of that context, so the widget finds it there by type,
 * listens to its signal and runs the builder again when the derived flag flips. The child handed
 * in is lent to each build and taken back before the next one.
 */
#include "zanth_keyboard_visibility.h"

namespace zanth {

ZanthKeyboardInsets::ZanthKeyboardInsets(KitContext& kit) : QObject(&kit) {}

ZanthKeyboardInsets* ZanthKeyboardInsets::of(const KitContext& kit) {
    return kit.findChild<ZanthKeyboardInsets*>(QString(), Qt::FindDirectChildrenOnly);
}

void ZanthKeyboardInsets::setBottomInset(double inset) {
    m_bottom = inset;
    Q_EMIT metricsChanged();
}

ZanthKeyboardVisibility::ZanthKeyboardVisibility(KitContext& kit, QWidget* child, Builder builder,
                                                 QWidget* parent)
    : QWidget(parent), m_kit(kit), m_child(child), m_builder(std::move(builder)) {
    if (m_child) {
        m_child->setParent(this);
        m_child->hide();
    }
    const ZanthKeyboardInsets* insets = ZanthKeyboardInsets::of(kit);
    m_visible = insets && insets->bottomInset() > 0;
    if (insets) {
        // The insets must exist before this widget is made: without them nothing is connected and
        // the flag stays false.
        connect(insets, &ZanthKeyboardInsets::metricsChanged, this, [this] {
            const ZanthKeyboardInsets* now = ZanthKeyboardInsets::of(m_kit);
            const bool visible = now && now->bottomInset() > 0;
            // A change from 300 to 250 leaves the flag true and builds nothing; 300 to 0 flips it
            // and rebuilds.
            if (visible == m_visible)
                return;
            m_visible = visible;
            rebuild();
        });
    }
    rebuild();
}

QSize ZanthKeyboardVisibility::sizeHint() const {
    return m_built ? m_built->sizeHint() : QSize();
}

void ZanthKeyboardVisibility::resizeEvent(QResizeEvent*) {
    if (m_built)
        m_built->setGeometry(rect());
}

void ZanthKeyboardVisibility::rebuild() {
    // The child outlives each build: it is taken back before the old build goes.
    if (m_child) {
        m_child->hide();
        m_child->setParent(this);
    }
    // The builder may return the child itself, which must survive the rebuild.
    if (m_built && m_built != m_child)
        delete m_built;
    m_built = m_builder ? m_builder(m_child, m_visible) : m_child.data();
    if (m_built) {
        if (m_built->parentWidget() != this)
            m_built->setParent(this);
        m_built->setGeometry(rect());
        m_built->show();
        // The hide() above marked the child as explicitly hidden, so showing its new ancestor
        // alone would not bring it back.
        if (m_child && m_built != m_child && m_built->isAncestorOf(m_child))
            m_child->show();
    }
    updateGeometry();
}

} // namespace zanth
