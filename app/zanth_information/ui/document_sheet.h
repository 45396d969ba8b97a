#pragma once

#include <QWidget>

namespace zanth {
class KitContext;
}

namespace zanth::information {

// A regulation's name and what it is about, in a bottom sheet.
class DocumentSheet : public QWidget {
    Q_OBJECT
public:
    DocumentSheet(KitContext& kit, const QString& title, const QString& text, QWidget* parent = nullptr);
};

} // namespace zanth::information
