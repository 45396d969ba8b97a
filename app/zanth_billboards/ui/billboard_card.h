#pragma once

#include "zanth_billboards/models/billboard.h"

#include <QWidget>

#include <functional>

class QVBoxLayout;

namespace zanth {
class InkSurface;
class KitContext;
class TextView;
class UIImageView;
} // namespace zanth

namespace zanth::billboards {

// "1 марта, 2024 12:00"; empty without a date.
QString billboardCardDate(const std::optional<QDateTime>& created);

// One cell of the board's grid: the cover's preview (or the empty picture), the title and the
// date; a placeholder while the cell waits for the next page.
class BillboardCard : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 158;
    static constexpr int kPictureHeight = 112;

    BillboardCard(KitContext& kit, QString storageBase, QWidget* parent = nullptr);

    // None, or placeholder: the loading look.
    void setBillboard(BillboardPtr ad, bool placeholder = false);
    const BillboardPtr& billboard() const { return m_ad; }
    bool isPlaceholder() const { return m_placeholder; }
    void setOnTap(std::function<void(const BillboardPtr&)> onTap) { m_onTap = std::move(onTap); }
    InkSurface* surface() const { return m_surface; }
    // The address the picture loads, empty for the empty picture.
    QString pictureSource() const { return m_source; }

    QSize sizeHint() const override { return QSize(160, kHeight); }

private:
    void showPicture();

    KitContext& m_kit;
    QString m_storageBase;
    BillboardPtr m_ad;
    bool m_placeholder = false;
    QString m_source;
    std::function<void(const BillboardPtr&)> m_onTap;
    InkSurface* m_surface = nullptr;
    QWidget* m_pictureBox = nullptr;
    QWidget* m_picture = nullptr;
    TextView* m_title = nullptr;
    TextView* m_date = nullptr;
    QWidget* m_skeleton = nullptr;
};

// The picture of an ad without a cover: a grey box with a picture icon.
QWidget* emptyBillboardCardImage(KitContext& kit, int iconSize, int height, QWidget* parent);

// Deletes the widget `held` points to and puts a fresh one under parent in its place; returns
// its column, without margins, its children `spacing` apart. The pages rebuild parts so.
QVBoxLayout* renewColumn(QWidget*& held, QWidget* parent, int spacing);

// The board's empty view: the lighthouse, an optional title and text.
QWidget* billboardsEmptyResult(KitContext& kit, const std::optional<QString>& title, const std::optional<QString>& text,
                               QWidget* parent);

} // namespace zanth::billboards
