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

// What the board's card and the own ads' row share: the ad shown, the tap that opens it and the
// press surface, hidden behind the loading look while the cell waits as a placeholder.
class BillboardCell : public QWidget {
    Q_OBJECT
public:
    // None, or placeholder: the loading look.
    void setBillboard(BillboardPtr ad, bool placeholder = false);
    const BillboardPtr& billboard() const { return m_ad; }
    bool isPlaceholder() const { return m_placeholder; }
    void setOnTap(std::function<void(const BillboardPtr&)> onTap) { m_onTap = std::move(onTap); }
    InkSurface* surface() const { return m_surface; }
    // The address the picture loads, empty for the empty picture.
    QString pictureSource() const { return m_source; }

protected:
    BillboardCell(KitContext& kit, QString storageBase, const QString& name, int height, QWidget* parent);
    // The loading look goes beside the surface; call once the surface is filled.
    void setSkeleton(QWidget* skeleton);
    // The ad's texts and picture, after a change of ad; `samePicture` when it stays.
    virtual void showAd(bool samePicture) = 0;

    KitContext& m_kit;
    QString m_storageBase;
    BillboardPtr m_ad;
    bool m_placeholder = true;
    QString m_source;
    InkSurface* m_surface = nullptr;

private:
    std::function<void(const BillboardPtr&)> m_onTap;
    QWidget* m_skeleton = nullptr;
};

// One cell of the board's grid: the cover's preview (or the empty picture), the title and the
// date; a placeholder while the cell waits for the next page.
class BillboardCard : public BillboardCell {
    Q_OBJECT
public:
    static constexpr int kHeight = 158;
    static constexpr int kPictureHeight = 112;

    BillboardCard(KitContext& kit, QString storageBase, QWidget* parent = nullptr);

    QSize sizeHint() const override { return QSize(160, kHeight); }

protected:
    void showAd(bool samePicture) override;

private:
    QWidget* m_pictureBox = nullptr;
    QWidget* m_picture = nullptr;
    TextView* m_title = nullptr;
    TextView* m_date = nullptr;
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
