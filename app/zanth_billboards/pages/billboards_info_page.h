#pragma once

#include "zanth_billboards/ui/billboards_pages_context.h"

#include <QWidget>

namespace zanth::billboards {

// The board's rules: cut to the window with "ЧИТАТЬ ПОЛНЫЙ ТЕКСТ" until expanded; every visit
// starts cut.
class BillboardsInfoPage : public QWidget {
    Q_OBJECT
public:
    explicit BillboardsInfoPage(BillboardsPagesContext context, QWidget* parent = nullptr);

    // The rules, four numbered sections.
    static QString rulesText();

private:
    void rebuildText();

    BillboardsPagesContext m_context;
    QWidget* m_textHost = nullptr;
    QWidget* m_text = nullptr;
};

} // namespace zanth::billboards
