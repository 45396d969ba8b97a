#pragma once

#include "kit_context.h"

#include <QList>
#include <QWidget>

namespace zanth {

class PropertyWithIcon;

struct ZanthInfoBlockItem {
    QString text;
};

// A bullet list on a pale blue box with a thin blue border; nothing at all without items.
class ZanthInfoBlock : public QWidget {
    Q_OBJECT
public:
    ZanthInfoBlock(KitContext& kit, QList<ZanthInfoBlockItem> items, QWidget* parent = nullptr);

    QList<PropertyWithIcon*> rows() const { return m_rows; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

private:
    QList<PropertyWithIcon*> m_rows;
};

} // namespace zanth
