#pragma once

#include "zanth_common/ui/kit/skeleton_shapes.h"
#include "zanth_needs_help/models/cms_needs_help.h"

#include <QList>
#include <QWidget>

#include <functional>

namespace zanth {
class ImagedButton;
class KitContext;
}

namespace zanth::needs_help {

// A request's picture, darkened and with its creation day above and its title below when texts
// are shown.
class GoodDeedsAvatar : public QWidget {
    Q_OBJECT
public:
    GoodDeedsAvatar(KitContext& kit, const CmsNeedsHelpInfo& item, const QString& storageBase,
                    std::function<void()> onTap, bool withTexts, QWidget* parent = nullptr);

    ImagedButton* button() const { return m_button; }

private:
    ImagedButton* m_button = nullptr;
};

// The loading look of one tile of the archive's grid.
class NeedHelpPersonSkeleton : public BoxSkeleton {
    Q_OBJECT
public:
    explicit NeedHelpPersonSkeleton(KitContext& kit, QWidget* parent = nullptr);
};

// The archive's grid: two columns of tiles 0.87 as wide as high, laid out by its own width; it
// does not scroll by itself.
class GoodDeedsGrid : public QWidget {
    Q_OBJECT
public:
    static constexpr double kRatio = 0.87;
    static constexpr int kSide = 24;
    static constexpr int kRowGap = 24;
    static constexpr int kColumnGap = 20;

    explicit GoodDeedsGrid(QWidget* parent = nullptr);

    // Taken.
    void addTile(QWidget* tile);
    const QList<QWidget*>& tiles() const { return m_tiles; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void place();

    QList<QWidget*> m_tiles;
};

} // namespace zanth::needs_help
