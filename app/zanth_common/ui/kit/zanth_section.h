#pragma once

#include "kit_context.h"

#include <QWidget>

namespace zanth {

class TextView;

// A grey label over its value (left out when empty) and an optional child, the spacing apart.
class ZanthSection : public QWidget {
    Q_OBJECT
public:
    struct Settings {
        QString label;
        QString value;
        QWidget* child = nullptr; // taken
        int spacing = 0;
    };

    ZanthSection(KitContext& kit, Settings settings, QWidget* parent = nullptr);

    TextView* labelView() const { return m_label; }
    TextView* valueView() const { return m_value; }

private:
    TextView* m_label = nullptr;
    TextView* m_value = nullptr;
};

// The frame of a contacts block: the upper-case section title, 8 px, then the body.
class ZanthSectionNode : public QWidget {
    Q_OBJECT
public:
    struct Settings {
        QString title;
        QList<QWidget*> body; // taken, one under another
        int titleGap = 8;
        int horizontalPadding = 24;
    };

    ZanthSectionNode(KitContext& kit, Settings settings, QWidget* parent = nullptr);

    TextView* titleView() const { return m_title; }

private:
    TextView* m_title = nullptr;
};

} // namespace zanth
