#pragma once
// An owning handle of a toolkit object whose deletion waits for the event loop (QObject::deleteLater), since
// its own signal may be running when it is let go. Letting it go disconnects its signals at once; a slot that
// takes it as its context may still run until the deletion.

#include <QCoreApplication>
#include <QObject>

#include <memory>

namespace Ovelund {

struct DeleteLater {
    void operator()(QObject* object) const {
        QObject::disconnect(object, nullptr, nullptr, nullptr);
        // Without an application object no event loop runs, so no signal of the object can be running either.
        if (QCoreApplication::instance())
            object->deleteLater();
        else
            delete object;
    }
};

template <class T> using DeferredPtr = std::unique_ptr<T, DeleteLater>;

} // namespace Ovelund
