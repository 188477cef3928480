/*
 * Builds App's class record once, under Application's record, and casts the framework's registered
 * application object to App.
 */
#include "common/App.h"

#include "framework/core/ClassRecord.h"

using namespace Ovelund;

const ClassRecord& App::Lookup() {
    static const ClassRecord record = ClassBuilder<App>("App", &Application::Lookup()).Build();
    return record;
}

Ref<App> App::instance() {
    return RuntimeCheckCast<App>(GetAppObject());
}
