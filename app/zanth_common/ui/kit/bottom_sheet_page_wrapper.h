#pragma once

#include "kit_context.h"

#include <QMargins>
#include <QWidget>

#include <optional>

class QScrollArea;

namespace zanth {

class ZanthCircularProgressIndicator;

// A form page: the app bar (given, or built from the title and actions), the content scrolling in
// a body exactly as large as the window, an optional bottom action pinned below, and a veil with a
// spinner over everything while loading. A tap on the body outside a control drops the focus.
class BottomSheetPageWrapper : public QWidget {
    Q_OBJECT
public:
    static constexpr const char* kScrollViewKey = "bottomSheetPageWrapperSingleChildScrollViewKey";

    struct Settings {
        QWidget* appBar = nullptr; // taken; replaces the built one
        bool bottomActionShadow = false;
        QMargins contentPadding;
        QColor contentColour;
        std::optional<QString> title;
        int titleMaxLines = 1;
        QList<QWidget*> children;        // taken
        QWidget* bottomAction = nullptr; // taken
        QList<QWidget*> actions;         // taken
        bool roundedBottomAction = false;
        int toolbarHeight = 60;
        QWidget* appBarBottom = nullptr; // taken
        bool loading = false;
        bool hideBackButton = false;
    };

    BottomSheetPageWrapper(KitContext& kit, Settings settings, QWidget* parent = nullptr);

    QWidget* appBar() const { return m_appBar; }
    QScrollArea* scrollView() const { return m_scroll; }
    // The veil's spinner; null unless loading.
    ZanthCircularProgressIndicator* loadingVeil() const { return m_veil; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    QWidget* m_appBar = nullptr;
    QScrollArea* m_scroll = nullptr;
    ZanthCircularProgressIndicator* m_veil = nullptr;
};

} // namespace zanth
