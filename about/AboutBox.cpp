/*
 * Builds the about window and handles what its controls do. Its class record sends the framework's
 * create-controls event to CreateControls and its layout event to Layout. CreateControls0 makes
 * each control by name from the stored designs and binds the button actions and the version
 * label's open event. The accessors and handlers all depend on those names, so a control must be
 * created before anything looks it up.
 */
#include "about/AboutBox.h"

#include "about/AboutBoxDesign.h"
#include "common/App.h"
#include "common/WebAddresses.h"
#include "framework/core/ClassRecord.h"
#include "framework/core/SetProperties.h"
#include "framework/runtime/Platform.h"
#include "framework/windows/WindowPattern.h"

using namespace Ovelund;

// The record is a function-local static, so it is built on the first call and every later call
// returns the same one. It names Window's record as its parent, and Initialize registers it with
// the runtime at start-up.
const ClassRecord& AboutBox::Lookup() {
    static const ClassRecord record = ClassBuilder<AboutBox>("AboutBox.AboutBox", &Window::Lookup())
                                          .Handles(EventCreateControls, &AboutBox::CreateControls)
                                          .Handles(EventLayout, &AboutBox::Layout)
                                          .Build();
    return record;
}

// The About menu handler calls this and shows the window it returns.
Ref<AboutBox> AboutBox::instance() {
    return ImplicitInstance<AboutBox>();
}

// Runs on each layout event and reapplies the stored window design to this window.
void AboutBox::Layout() {
    SetProperties(*this, AboutBoxDesign::Window);
}

void AboutBox::CreateControls() {
    CreateControls0();
}

// Each control gets NewControl before DesignControl and BindEvent, because both of those find it
// by the name passed here. A misspelt name would leave ControlByName with no control to design or
// bind.
void AboutBox::CreateControls0() {
    namespace D = AboutBoxDesign;
    NewControl(*this, PushButton::Lookup(), "PushButton1");
    DesignControl<PushButton>(*this, "PushButton1", D::PushButton1, FontInCode::Unit);
    BindEvent(*this, ControlByName("PushButton1"), PushButton::EventAction, &AboutBox::PushButton1_Action,
              "( PushButton )");

    NewControl(*this, PushButton::Lookup(), "PushButton2");
    DesignControl<PushButton>(*this, "PushButton2", D::PushButton2, FontInCode::Unit);
    BindEvent(*this, ControlByName("PushButton2"), PushButton::EventAction, &AboutBox::PushButton2_Action,
              "( PushButton )");

    NewControl(*this, Label::Lookup(), "StaticText2");
    DesignControl<Label>(*this, "StaticText2", D::StaticText2, FontInCode::Unit);

    NewControl(*this, Label::Lookup(), "StaticText1");
    // With UnitThenSize the title label is given point size 18 after the unit is set. The two
    // version labels below get 12 the same way.
    DesignControl<Label>(*this, "StaticText1", D::StaticText1, FontInCode::UnitThenSize, 18.0f);

    NewControl(*this, Label::Lookup(), "StaticText3");
    DesignControl<Label>(*this, "StaticText3", D::StaticText3, FontInCode::UnitThenSize, 12.0f);

    NewControl(*this, Label::Lookup(), "StaticText4");
    DesignControl<Label>(*this, "StaticText4", D::StaticText4, FontInCode::UnitThenSize, 12.0f);
    // The open event replaces this label's stored text with the running application's long
    // version.
    BindEvent(*this, ControlByName("StaticText4"), Control::EventOpen, &AboutBox::StaticText4_Open,
              "( Label )");

    NewControl(*this, PushButton::Lookup(), "Kagi");
    DesignControl<PushButton>(*this, "Kagi", D::Kagi, FontInCode::Unit);
    BindEvent(*this, ControlByName("Kagi"), PushButton::EventAction, &AboutBox::Kagi_Action,
              "( PushButton )");

    NewControl(*this, Label::Lookup(), "Label1");
    DesignControl<Label>(*this, "Label1", D::Label1, FontInCode::Unit);
}

// Each accessor looks its control up by name on every call and casts it with a runtime check. It
// relies on CreateControls0 having made the control under exactly that name.
Ref<PushButton> AboutBox::PushButton1() {
    return RuntimeCheckCast<PushButton>(ControlByName("PushButton1"));
}
Ref<PushButton> AboutBox::PushButton2() {
    return RuntimeCheckCast<PushButton>(ControlByName("PushButton2"));
}
Ref<Label> AboutBox::StaticText2() {
    return RuntimeCheckCast<Label>(ControlByName("StaticText2"));
}
Ref<Label> AboutBox::StaticText1() {
    return RuntimeCheckCast<Label>(ControlByName("StaticText1"));
}
Ref<Label> AboutBox::StaticText3() {
    return RuntimeCheckCast<Label>(ControlByName("StaticText3"));
}
Ref<Label> AboutBox::StaticText4() {
    return RuntimeCheckCast<Label>(ControlByName("StaticText4"));
}
Ref<PushButton> AboutBox::Kagi() {
    return RuntimeCheckCast<PushButton>(ControlByName("Kagi"));
}
Ref<Label> AboutBox::Label1() {
    return RuntimeCheckCast<Label>(ControlByName("Label1"));
}

// The sender is ignored. Each button hands one fixed WebAddresses entry to ShowURL.
void AboutBox::PushButton1_Action(Ref<PushButton>) {
    ShowURL(WebAddresses::AuthorMail);
}

void AboutBox::PushButton2_Action(Ref<PushButton>) {
    ShowURL(WebAddresses::MakerWebSiteBareHost);
}

void AboutBox::Kagi_Action(Ref<PushButton>) {
    ShowURL(WebAddresses::OrderPage);
}

// Both the sender and the application are checked for nil before the label's text is set.
void AboutBox::StaticText4_Open(Ref<Label> sender) {
    CheckNil(sender);
    Ref<App> app = App::instance();
    sender->SetText(CheckNil(app).LongVersion());
}
