#pragma once

#include "kit_context.h"

#include <QWidget>

#include <optional>

namespace zanth {

class TextView;

// The fixed text styles by role; each returns a new text element.
namespace ZanthTypography {
// Medium display at 14 px, weight 400, line height 20/14, grey 0xFF969696.
TextView* secondary(KitContext& kit, const QString& text);
// Upper case, large title at 12 px with letter spacing 2.2, grey, on one line.
TextView* sectionTitle(KitContext& kit, const QString& text);
} // namespace ZanthTypography

TextView* ZanthBodyLargeText(KitContext& kit, const QString& text, std::optional<QColor> colour = {},
                             int maxLines = 0, Qt::Alignment alignment = Qt::AlignLeft);
TextView* ZanthHeadlineSmallText(KitContext& kit, const QString& text, int maxLines = 0);
TextView* ZanthTextSecondary(KitContext& kit, const QString& text, std::optional<QColor> colour = {});

// A horizontal line: `height` tall, the line `thickness` thick in its middle, between the indents.
class ZanthDivider : public QWidget {
    Q_OBJECT
public:
    struct Settings {
        double height = 1;
        double thickness = 1;
        std::optional<QColor> colour; // none: 0xFFEAEDF1 / 0x26C9CACC
        double indent = 0;
        double endIndent = 0;
    };
    explicit ZanthDivider(KitContext& kit, QWidget* parent = nullptr);
    ZanthDivider(KitContext& kit, Settings settings, QWidget* parent = nullptr);
    QColor lineColour() const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    KitContext& m_kit;
    Settings m_settings;
};

// A filled circle, 0xFF585757 unless a colour is given.
class ColoredCircle : public QWidget {
    Q_OBJECT
public:
    ColoredCircle(KitContext& kit, double size, std::optional<QColor> colour = {}, QWidget* parent = nullptr);
    QColor colour() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    KitContext& m_kit;
    std::optional<QColor> m_colour;
};

// A box with corner radius 100 in a colour holding a child; icon() is the green disc with the
// white check 59483 at size 10.
class ZanthCircledNode : public QWidget {
    Q_OBJECT
public:
    ZanthCircledNode(const QColor& colour, QWidget* child, QWidget* parent = nullptr);
    static ZanthCircledNode* icon(KitContext& kit, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_colour;
};

} // namespace zanth
