#pragma once

#include "zanth_common/ui/primitives/text_style.h"

#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

namespace zanth {
class KitContext;
class UIImageView;
} // namespace zanth

namespace zanth::claims {

// One step of the thread: a dot on the dashed line at the left, its lines at the right.
struct ZanthSteppersClaimCommentItem {
    std::optional<QString> title;
    QString subtitle;
    QString text;
    std::optional<QString> caption;
    TextStyle titleStyle;
    TextStyle subtitleStyle;
    TextStyle textStyle;
    TextStyle captionStyle;
    int titleMaxLines = 1;
    int subtitleMaxLines = 1;
    int textMaxLines = 15;
    int captionMaxLines = 1;
    QColor markerColor;
    double markerSize = 8;
    std::optional<char32_t> titleIcon;
    double titleIconSize = 14;
    QColor titleIconColour;
    std::optional<char32_t> captionIcon;
    double captionIconSize = 10;
    QColor captionIconColour;
    // The title, subtitle and text block answers a tap (and Enter or Space) only with this.
    std::function<void()> onTap;
    // The photos' addresses: a row of thumbnails between the text and the caption.
    std::optional<QStringList> attachments;
    int attachmentsHeight = 52;
};

// The thread as steps, painted in one widget: the texts and the connectors are laid out once per
// width, so a long thread scrolls by painting alone.
class ZanthSteppersClaimComment : public QWidget {
    Q_OBJECT
public:
    static constexpr int kSidePadding = 48; // the page's 24 + 24
    static constexpr int kMarkerColumn = 8;
    static constexpr int kColumnGap = 12;
    static constexpr int kIconRoom = 14; // beside a title or caption icon
    static constexpr int kThumbGap = 12;

    // The height of a text in a style at a width within a line limit; zero for an empty text.
    using Measure = std::function<int(const QString& text, const TextStyle& style, int width, int maxLines)>;
    // The fonts' own metrics.
    static Measure fontMeasure();

    // W: the contents' column at a screen width.
    static int contentWidth(int screenWidth) { return screenWidth - kSidePadding - kMarkerColumn - kColumnGap; }
    // The dashed line below an item's dot, from its texts laid out at the contents' width W.
    static int connectorHeight(const ZanthSteppersClaimCommentItem& item, int contentWidth, bool isLast,
                               const Measure& measure);

    ZanthSteppersClaimComment(KitContext& kit, QList<ZanthSteppersClaimCommentItem> items, QWidget* parent = nullptr);

    void setItems(QList<ZanthSteppersClaimCommentItem> items);
    const QList<ZanthSteppersClaimCommentItem>& items() const { return m_items; }
    // The item's top and its connector's height at the current width.
    int itemTop(int index) const;
    int itemConnector(int index) const;
    // The tappable blocks, one a Tab stop each.
    QList<QWidget*> tapAreas() const;
    // How many times the layout was made: once per width.
    int layoutCount() const { return m_layoutCount; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    struct Block {
        QStringList lines;
        TextStyle style;
        int top = 0;
        int lineHeight = 0;
        int height() const { return int(lines.size()) * lineHeight; }
    };
    struct ItemLayout {
        int top = 0;
        int height = 0;
        int connector = 0;
        int dotTop = 0;
        std::vector<Block> blocks;
        int tapBottom = 0;
        int attachmentsTop = -1;
        int captionTop = -1;
        int captionWidth = 0;
        int titleWidth = 0;
    };
    struct Layout {
        int width = -1;
        int height = 0;
        std::vector<ItemLayout> items;
    };
    const Layout& layoutFor(int width) const;
    void placeChildren();
    void rebuildChildren();

    KitContext& m_kit;
    QList<ZanthSteppersClaimCommentItem> m_items;
    mutable Layout m_layout;
    mutable int m_layoutCount = 0;
    QList<QList<UIImageView*>> m_thumbs;
    QList<QWidget*> m_taps; // null for an item without a tap
};

} // namespace zanth::claims
