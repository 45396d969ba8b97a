#pragma once

#include "kit_context.h"

#include <QWidget>

#include <optional>

namespace zanth {

// x with one decimal, the decimal comma; "2.0" and the like become the rounded whole number.
QString formatFixedNumber(double x);
// 99 -> "99", 150 -> "99+" (unless aboveThousands), 1500 -> "1,5K", 2000000 -> "2M".
QString formatCountCompact(long long count, bool aboveThousands = false);

// The round green counter (or, with the dot flag, a plain 12 x 12 dot). A count that is absent or
// not above 0 shows nothing.
class ZanthBadgeCount : public QWidget {
    Q_OBJECT
public:
    struct Settings {
        std::optional<long long> count;
        QString suffix;
        bool dot = false;
        bool outlined = false;
        std::optional<double> height;
        std::optional<double> width;
        std::optional<QMargins> padding;
        std::optional<TextStyle> textStyle;
        std::optional<QString> semanticLabel;
        std::optional<QColor> colour; // none: the accent
        // A count of 0 shows "0" instead of nothing (a folder with only a marked room).
        bool showZero = false;
    };

    ZanthBadgeCount(KitContext& kit, Settings settings, QWidget* parent = nullptr);

    bool isEmpty() const { return !m_dot && m_text.isEmpty(); }
    // The text shown ("" for the dot and for nothing).
    QString text() const { return m_text; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    KitContext& m_kit;
    Settings m_settings;
    bool m_dot = false;
    QString m_text;
    TextStyle m_style;
    QSize m_size{0, 0};
};

} // namespace zanth
