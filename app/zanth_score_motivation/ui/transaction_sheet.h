#pragma once

#include "zanth_score_motivation/stores/score_motivation_state.h"

#include <QDateTime>
#include <QWidget>

#include <optional>

namespace zanth {
class KitContext;
}

namespace zanth::score {

// One accrual: the date in a notched band, what it was for, its points, and whom to write to.
class ZanthTransactionModalBottomSheet : public QWidget {
    Q_OBJECT
public:
    struct Settings {
        std::optional<QDateTime> itemDate;
        QString title;
        qint64 score = 0;
        QString caption;
        QString captionDetail;
        QString positionType;
        std::optional<QString> mailbox;
    };
    ZanthTransactionModalBottomSheet(KitContext& kit, Settings settings, QWidget* parent = nullptr);
    // What the history's row shows of an accrual under the scheme, with the mailbox to name.
    static Settings of(const ProductDetail& item, OptionalMotivationType type, std::optional<QString> mailbox);
    // 450 for a title on one line at that width, 480 for more.
    static int heightFor(KitContext& kit, const QString& title, int width);
    QSize sizeHint() const override;
    // What its lines need at the least, as when they were laid out on the sheet itself.
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    KitContext& m_kit;
    Settings m_settings;
    int m_height = 450;
    // The lines, laid out at the sheet's own height however much room it is given: a sheet
    // shown in less is cut at its foot, its lines never pushed up onto its band and coin.
    QWidget* m_body = nullptr;
};

} // namespace zanth::score
