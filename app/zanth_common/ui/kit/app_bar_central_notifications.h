#pragma once

#include "kit_context.h"

#include <QWidget>

namespace zanth {

class ZanthIconButton;

// The bell of the home bars: opens the central notifications page on the tab (the hooks' choice
// when empty). No central-notifications store exists in this program, so it shows no counter.
class AppBarCentralNotifications : public QWidget {
    Q_OBJECT
public:
    static constexpr char32_t bellGlyph = 59396;

    explicit AppBarCentralNotifications(KitContext& kit, const QString& tabKey = {},
                                        QWidget* parent = nullptr);

    ZanthIconButton* button() const { return m_button; }

private:
    ZanthIconButton* m_button = nullptr;
};

} // namespace zanth
