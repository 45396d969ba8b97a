#pragma once

#include "zanth_common/stores/text_field/focus_node.h"

#include <QEasingCurve>
#include <QPointer>
#include <QWidget>

#include <functional>

class QScrollArea;
class QVariantAnimation;

namespace zanth {

// Keeps a focused input inside given margins of its scroll area while the bottom of the window
// is covered (an on-screen keyboard). The cover comes from the bottom-inset seam; without one,
// or while it reads 0, nothing scrolls.
class VisibilityFocusing : public QWidget {
    Q_OBJECT
public:
    using Builder = std::function<QWidget*(FocusNode& node)>;

    struct Settings {
        double topOffset = 0;
        double bottomOffset = 0;
        double leftOffset = 0;
        double rightOffset = 0;
        // None: one made here, and disposed with it.
        FocusNode* focusNode = nullptr;
        QEasingCurve curve = QEasingCurve(QEasingCurve::InOutQuad);
        int durationMs = 150;
        // The covered part of the window's bottom, in pixels; none: 0.
        std::function<int()> bottomInset;
    };

    VisibilityFocusing(Settings settings, Builder builder, QWidget* parent = nullptr);
    ~VisibilityFocusing() override;

    FocusNode& focusNode() const { return *m_node; }
    QWidget* input() const { return m_input; }
    // The check that follows a focus or size change; public for the owner of the seam.
    void check();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void scheduleCheck();
    QScrollArea* scrollArea() const;

    Settings m_settings;
    QPointer<FocusNode> m_node;
    bool m_ownsNode = false;
    QPointer<QWidget> m_input;
    QVariantAnimation* m_scroll = nullptr;
    bool m_checkPending = false;
};

} // namespace zanth
