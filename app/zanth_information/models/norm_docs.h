#pragma once

#include <QList>
#include <QString>

namespace zanth::information {

// One of the company's internal regulations: its name and what it is about.
struct NormDoc {
    QString title;
    QString text;
};

// The fourteen regulations shipped with the program, in order; empty when the resource is unreadable.
const QList<NormDoc>& mockNormDocs();

} // namespace zanth::information
