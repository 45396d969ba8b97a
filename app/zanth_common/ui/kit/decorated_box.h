#pragma once

#include "zanth_common/ui/primitives/decoration.h"

#include <QWidget>

namespace zanth {

// A plain box that paints a decoration under its children; the notices are made of it.
class DecoratedBox : public QWidget {
    Q_OBJECT
public:
    explicit DecoratedBox(Decoration decoration = {}, QWidget* parent = nullptr);

    const Decoration& decoration() const { return m_decoration; }
    void setDecoration(const Decoration& decoration);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Decoration m_decoration;
};

} // namespace zanth
