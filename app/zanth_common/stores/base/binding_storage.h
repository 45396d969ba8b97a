#pragma once

#include <QObject>
#include <QProperty>

namespace zanth {

// Qt 6.4.2 keeps the binding data of an object's bindable properties in one table of the object,
// which grows as its properties are first observed. When a binding reads a property of the object
// for the first time while another of its properties notifies (a store's flag read in a page's
// binding once the list it guards is set), the table grows under that notification, which reads
// on in the freed table. A store's constructor makes the entries of all its own properties up
// front (a base class makes its own), so the table has nothing left to grow by later.
template <typename... Properties>
void reserveBindingStorage(QObject* owner, Properties&... properties) {
    QBindingStorage* storage = owner->bindingStorage();
    (storage->bindingData(static_cast<QUntypedPropertyData*>(&properties), true), ...);
}

} // namespace zanth
