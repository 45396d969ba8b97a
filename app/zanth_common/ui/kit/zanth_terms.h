#pragma once

#include "kit_context.h"

#include <QStringList>
#include <QWidget>

namespace zanth {

class TextView;

// A numbered list: "1.", "2.", … before each text, in grey.
class ZanthTerms : public QWidget {
    Q_OBJECT
public:
    ZanthTerms(KitContext& kit, QStringList texts, QWidget* parent = nullptr);

    // The number and the text of each row.
    QList<QPair<TextView*, TextView*>> rows() const { return m_rows; }

private:
    QList<QPair<TextView*, TextView*>> m_rows;
};

} // namespace zanth
