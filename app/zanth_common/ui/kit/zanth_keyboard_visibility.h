#pragma once

#include "kit_context.h"

#include <QPointer>
#include <QWidget>

#include <functional>

namespace zanth {

// The space an on-screen keyboard covers at the bottom of the main view. A desktop has none, so it
// stays 0 unless a test sets it; the composition root may make one as a child of the kit context.
class ZanthKeyboardInsets : public QObject {
    Q_OBJECT
public:
    explicit ZanthKeyboardInsets(KitContext& kit);
    // The insets of the kit context; null when it has none (no keyboard then).
    static ZanthKeyboardInsets* of(const KitContext& kit);

    double bottomInset() const { return m_bottom; }
    // The test seam: the window's metrics changed.
    void setBottomInset(double inset);

Q_SIGNALS:
    void metricsChanged();

private:
    double m_bottom = 0;
};

// Rebuilds its content when the on-screen keyboard opens or closes: the builder gets the child and
// whether the keyboard shows, and returns what is shown (it may hold the child).
class ZanthKeyboardVisibility : public QWidget {
    Q_OBJECT
public:
    using Builder = std::function<QWidget*(QWidget* child, bool keyboardVisible)>;

    // Takes the child.
    ZanthKeyboardVisibility(KitContext& kit, QWidget* child, Builder builder, QWidget* parent = nullptr);

    bool isKeyboardVisible() const { return m_visible; }
    QWidget* built() const { return m_built; }

    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void rebuild();

    KitContext& m_kit;
    QPointer<QWidget> m_child;
    Builder m_builder;
    QPointer<QWidget> m_built;
    bool m_visible = false;
};

} // namespace zanth
