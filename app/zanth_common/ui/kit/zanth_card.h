#pragma once

#include "kit_context.h"

#include <QList>
#include <QWidget>

namespace zanth {

class TextView;

// A centred message card: the title, the description and an optional footer (its buttons).
class ZanthCard : public QWidget {
    Q_OBJECT
public:
    struct Settings {
        QString title;
        QString description;
        QList<QWidget*> footer; // taken, one under another
    };

    ZanthCard(KitContext& kit, Settings settings, QWidget* parent = nullptr);

    TextView* titleView() const { return m_title; }
    TextView* descriptionView() const { return m_description; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    KitContext& m_kit;
    TextView* m_title = nullptr;
    TextView* m_description = nullptr;
};

} // namespace zanth
