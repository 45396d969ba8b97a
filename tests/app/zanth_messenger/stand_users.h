#pragma once

// The stand's users the messenger's fixtures sign in as or talk to. One definition for every
// fixture: tests of several fixtures share a unity batch, where two constants of one name in
// namespaces both brought in by `using namespace` would be ambiguous.
#include <QString>

namespace testing_support {

inline const QString kMe = QStringLiteral("@ivan.petrov_go.lumo.test:lumo.test");
inline const QString kPavel = QStringLiteral("@pavel.kuznetsov_rf.lumo.test:lumo.test");

} // namespace testing_support
