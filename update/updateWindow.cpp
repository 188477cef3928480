/*
 * Runs one update check. As the window opens, it sets its progress bar busy and sends a GET for
 * the update document through its hp socket. The socket's reply or error goes to the hp handlers
 * bound when the controls are created. The socket is an updateWindowHp, registered under
 * HTTPSocket with an Index property, and it is created before Open so that hp() finds it. The
 * automaticCheck property is stored through a setter that first checks for the UI thread. The
 * Cancel button closes the window at any point.
 */
#include "update/updateWindow.h"

#include "common/WebAddresses.h"
#include "framework/core/ClassRecord.h"
#include "framework/core/SetProperties.h"
#include "framework/runtime/UIThread.h"
#include "framework/windows/WindowPattern.h"
#include "update/updateWindowDesign.h"

using namespace Ovelund;

const ClassRecord& updateWindowHp::Lookup() {
    // Index is read and written through PaneChild's accessors.
    static const ClassRecord record = ClassBuilder<updateWindowHp>("updateWindow.hp", &HTTPSocket::Lookup())
                                          .Property("Index", &PaneChild::SetIndex, &PaneChild::Index)
                                          .Build();
    return record;
}

const ClassRecord& updateWindow::Lookup() {
    static const ClassRecord record =
        ClassBuilder<updateWindow>("updateWindow.updateWindow", &Window::Lookup())
            .Handles(EventCreateControls, &updateWindow::CreateControls)
            .Handles(EventLayout, &updateWindow::Layout)
            .Handles(EventOpen, &updateWindow::Event_Open)
            .Property("automaticCheck", &updateWindow::SetAutomaticCheck, &updateWindow::automaticCheck)
            .Build();
    return record;
}

Ref<updateWindow> updateWindow::instance() {
    return ImplicitInstance<updateWindow>();
}

void updateWindow::SetAutomaticCheck(bool value) {
    CheckUIThread();
    automaticCheck_ = value;
}

void updateWindow::Layout() {
    SetProperties(*this, updateWindowDesign::Window);
}

void updateWindow::CreateControls() {
    CreateControls0();
}

void updateWindow::CreateControls0() {
    namespace D = updateWindowDesign;
    NewControl(*this, Label::Lookup(), "StaticText1");
    DesignControl<Label>(*this, "StaticText1", D::StaticText1, FontInCode::Unit);

    NewControl(*this, ProgressBar::Lookup(), "ProgressBar1");
    DesignControl<ProgressBar>(*this, "ProgressBar1", D::ProgressBar1);

    NewControl(*this, updateWindowHp::Lookup(), "hp");
    // Designed through its HTTPSocket base with no font argument, since its design holds only
    // socket keys.
    DesignControl<HTTPSocket>(*this, "hp", D::hp);
    // The quoted text lists the handler's parameter types and must match hp_PageReceived's five
    // parameters.
    BindEvent(*this, ControlByName("hp"), HTTPSocket::EventPageReceived, &updateWindow::hp_PageReceived,
              "( HTTPSocket, String, Int32, InternetHeaders, String )");
    BindEvent(*this, ControlByName("hp"), HTTPSocket::EventError, &updateWindow::hp_Error,
              "( HTTPSocket, Int32 )");

    NewControl(*this, PushButton::Lookup(), "PushButton1");
    DesignControl<PushButton>(*this, "PushButton1", D::PushButton1, FontInCode::Unit);
    BindEvent(*this, ControlByName("PushButton1"), PushButton::EventAction, &updateWindow::PushButton1_Action,
              "( PushButton )");
}

Ref<Label> updateWindow::StaticText1() {
    return RuntimeCheckCast<Label>(ControlByName("StaticText1"));
}
Ref<ProgressBar> updateWindow::ProgressBar1() {
    return RuntimeCheckCast<ProgressBar>(ControlByName("ProgressBar1"));
}
Ref<HTTPSocket> updateWindow::hp() {
    return RuntimeCheckCast<HTTPSocket>(ControlByName("hp"));
}
Ref<PushButton> updateWindow::PushButton1() {
    return RuntimeCheckCast<PushButton>(ControlByName("PushButton1"));
}

void updateWindow::Event_Open() {
    // A busy bar while the request runs: its maximum 0 shows activity without a value.
    Ref<ProgressBar> bar = ProgressBar1();
    CheckNil(bar).SetMaximum(0);
    Ref<HTTPSocket> client = hp();
    // The reply or failure arrives later through hp_PageReceived or hp_Error, not as a result of
    // this call.
    CheckNil(client).Get(WebAddresses::UpdateDocumentURL);
}

void updateWindow::PushButton1_Action(Ref<PushButton>) {
    // Closing drops hp, which abandons a request still running.
    Close();
}
