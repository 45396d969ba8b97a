#pragma once

#include "zanth_common/models/user/zanth_badge.h"
#include "zanth_profile/user_details/ui/badges_section.h"

#include <QWidget>

namespace zanth {
class KitContext;
class ZanthCloseCircleButton;
} // namespace zanth

namespace zanth::profile {

// The details of one badge on a rounded card: its picture, name, award date and description, and
// the round close button in the corner. Shown as a dialog over the blurred page.
class BadgeAlertDialog : public QWidget {
    Q_OBJECT
public:
    static constexpr int kMaxWidth = 480;
    static constexpr int kRadius = 20;
    static constexpr int kCloseInset = 12;

    BadgeAlertDialog(const BadgesViewContext& context, const ZanthBadge& badge, QWidget* parent = nullptr);

    // "5 марта 2024".
    static QString dateText(const QDateTime& assigned);

    QSize sizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    KitContext& m_kit;
    QWidget* m_body = nullptr;
    ZanthCloseCircleButton* m_close = nullptr;
};

} // namespace zanth::profile
