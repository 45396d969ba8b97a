#pragma once

#include "kit_context.h"

#include <QWidget>

#include <functional>
#include <optional>

namespace zanth {

class TextView;
class ZanthReadMoreButtonText;

// A plain text cut to a height with the read-more band over its bottom edge, or shown whole when
// it fits (laid out at the window's width less 48, at most 100 lines) or is expanded. The owner
// keeps the expanded flag and sets it in the read-more callback.
class ZanthTextReadMore : public QWidget {
    Q_OBJECT
public:
    struct Settings {
        QString text;
        double collapsedHeight = 240;
        std::optional<TextStyle> textStyle;
        std::function<void()> onReadMore;
        bool expanded = false;
    };

    ZanthTextReadMore(KitContext& kit, Settings settings, QWidget* parent = nullptr);

    bool isCollapsed() const { return isCollapsedAt(width()); }
    // The text's height as the decision measures it.
    double measuredTextHeight() const { return measuredTextHeightAt(width()); }
    TextView* textView() const { return m_text; }
    ZanthReadMoreButtonText* band() const { return m_band; }

    QSize sizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    // A widget that is its own window takes its decision at the width it is given.
    double windowWidthFor(int ownWidth) const;
    double measuredTextHeightAt(int ownWidth) const;
    bool isCollapsedAt(int ownWidth) const;
    void place();

    KitContext& m_kit;
    Settings m_settings;
    TextView* m_text = nullptr;
    ZanthReadMoreButtonText* m_band = nullptr;
};

} // namespace zanth
