#pragma once

#include "kit_context.h"

#include <QWidget>

#include <functional>

namespace zanth {

class FlatTextButton;

// The text back button: a chevron and the label at 16 px; disabled without a callback.
class ZanthBackButton : public QWidget {
    Q_OBJECT
public:
    struct Settings {
        QString label;
        std::function<void()> onTap;
        bool hideIcon = false;
        int fontWeight = 500;
    };

    ZanthBackButton(KitContext& kit, Settings settings, QWidget* parent = nullptr);

    FlatTextButton* button() const { return m_button; }

private:
    FlatTextButton* m_button = nullptr;
};

} // namespace zanth
