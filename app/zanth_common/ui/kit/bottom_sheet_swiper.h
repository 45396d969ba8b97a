#pragma once

#include "kit_context.h"

#include <QWidget>

namespace zanth {

// The drag handle of a sheet: a short rounded bar in the outline grey.
class BottomSheetSwiper : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 40;
    static constexpr int kHeight = 3;

    explicit BottomSheetSwiper(KitContext& kit, QWidget* parent = nullptr);

    QColor colour() const;
    QSize sizeHint() const override { return QSize(kWidth, kHeight); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    KitContext& m_kit;
};

} // namespace zanth
