/*
 * Runs the whole life of the process. First it sets the program's identity, then it starts the
 * runtime and registers the classes. Main installs an exception helper and creates the application
 * object and its menu handlers. It then hands LateStartup to the framework's initialisation and
 * runs the event loop. Afterwards the framework's globals are released, then the program's, and
 * the runtime's exit status is returned.
 */
#include "app/Startup.h"

#include "about/AboutBox.h"
#include "app/FileTypes.h"
#include "app/ProgramIcon.h"
#include "common/App.h"
#include "common/MenuBar1.h"
#include "framework/application/Application.h"
#include "framework/core/Exceptions.h"
#include "framework/dispatch/ExceptionReport.h"
#include "framework/startup/Startup.h"
#include "search/Module1.h"
#include "search/Window1.h"
#include "update/selfTest.h"
#include "update/updateWindow.h"

#include <exception>

using namespace Ovelund;

int ProgramMain() {
    // The identity is set before RuntimeInit, so the runtime knows the program's name, version and
    // icon from the start.
    RuntimeSetApplicationIdentity(ProgramIdentity());
    RuntimeInit();
    Initialize();
    Main();
    Finalize();
    return RuntimeExit();
}

ApplicationIdentity ProgramIdentity() {
    return {"Tarnwick", "tarnwick",
            ApplicationVersion{TARNWICK_VERSION_MAJOR, TARNWICK_VERSION_MINOR, TARNWICK_VERSION_PATCH,
                               TARNWICK_VERSION_TEXT, TARNWICK_VERSION_TEXT},
            ProgramIconSvg()};
}

void Initialize() {
    RegisterFrameworkClasses();
    // The program's own class records are registered only after RegisterFrameworkClasses, because
    // records such as AboutBox's name a framework record as their parent.
    for (const ClassRecord* record : {
             &Window1::Lookup(),
             &Window1ModeATimer::Lookup(),
             &Window1ModeBTimer::Lookup(),
             &MenuBar1::Lookup(),
             &App::Lookup(),
             &selfTest::Lookup(),
             &updateWindow::Lookup(),
             &updateWindowHp::Lookup(),
             &AboutBox::Lookup(),
         })
        RuntimeRegisterClass(*record);
}

namespace {
std::shared_ptr<RuntimeException> CallWithExceptionHandling(ExceptionHelperFunction function,
                                                            void* argument) {
    return CallFunctionWithExceptionHandling(function, argument);
}
} // namespace

void Main() {
    // Both delegates are declared outside the try block. That way they are released after a normal
    // return and after a caught exception alike, in the reverse order of their creation.
    Ref<ExceptionHelperDelegate> exceptionHelper;
    Ref<LateStartupDelegate> lateStartup;
    try {
        exceptionHelper = RuntimeCreateDelegate(&CallWithExceptionHandling, "( Ptr, Ptr ) as Object");
        RuntimeSetExceptionHelper(exceptionHelper);
        EarlyStartup();
        lateStartup = RuntimeCreateDelegate(&LateStartup, "(  )");
        RunFrameworkInitialization(lateStartup);
        RuntimeRun();
    } catch (...) {
        UnhandledException(std::current_exception());
    }
    lateStartup.reset();
    exceptionHelper.reset();
}

void EarlyStartup() {
    RuntimeInitExternalClasses();
    InitPluginEntrypoints();
    InitFileTypes();
    // The application object must exist before ApplicationAddMenuHandlers runs, since that
    // function fetches App::instance for each handler.
    NewAppInstance();
    ApplicationAddMenuHandlers();
}

void InitFileTypes() {
    FileTypes::Initialize();
}

void NewAppInstance() {
    // Constructor is called explicitly after make_shared. The menu bar is attached before the
    // object is registered with the runtime.
    Ref<App> app = std::make_shared<App>();
    CheckNil(app).Constructor();
    CheckNil(app).SetMenuBar(MenuBar1::instance());
    RuntimeRegisterAppObject(app);
}

void ApplicationAddMenuHandlers() {
    struct Registration {
        const char* itemName;
        bool (App::*handler)();
    };
    // For each of the two menu items, the handler member is bound to the application instance as a
    // delegate with the signature "(  ) as Boolean". The delegate is then added under the item's
    // name.
    for (const Registration& registration : {
             Registration{"AppleAbout", &App::AppleAbout_Action},
             Registration{"CheckforUpdateCheckNow", &App::CheckforUpdateCheckNow_Action},
         }) {
        Ref<App> registrar = App::instance();
        CheckNil(registrar);
        Ref<App> target = App::instance();
        CheckNil(target);
        auto handler = RuntimeCreateDelegate(registration.handler, target, "(  ) as Boolean", false);
        registrar->AddMenuHandler(registration.itemName, handler);
    }
}

void LateStartup() {
    MakeDefaultView();
}

// This is called only so that the main window gets created; the returned reference is thrown away.
void MakeDefaultView() {
    (void)Window1::instance();
}

void Finalize() {
    ReleaseFrameworkGlobals();
    {
        // Moving the file type into a local in its own block drops the global's reference when the
        // block ends. Setting the global to nullptr leaves it with a defined value after the move.
        Ref<FileType> old = std::move(FileTypes::pText);
        FileTypes::pText = nullptr;
    }
    MenuBar1::ReleaseInstance();
    Module1::Release();
}
