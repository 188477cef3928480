/*
 * Registers the class records for the main window and its two timer subclasses, builds every
 * control when the window is created, and gives typed getters for those controls and for the menu
 * items. Each Lookup builds its record once, in a function-local static, and Window1's record
 * routes the framework's close, create-controls, layout and open events to members.
 * CreateControls0 creates each control under a name, applies that control's stored block from
 * Window1Design, and binds its handlers. The getters later find controls by the same names and
 * cast them, so a name must match in both places. The menu getters depend on the menu bar that
 * Layout sets.
 */
#include "search/Window1.h"

#include "common/MenuBar1.h"
#include "framework/core/ClassRecord.h"
#include "framework/core/SetProperties.h"
#include "framework/windows/WindowPattern.h"
#include "search/Window1Design.h"

using namespace Ovelund;

// A Timer subclass exists only to give this timer its own class name. Its record inherits Timer's
// record and adds an "Index" property backed by PaneChild's setter and getter. C++ builds the
// static record once, on the first call, and later calls return that same object.
const ClassRecord& Window1ModeATimer::Lookup() {
    static const ClassRecord record = ClassBuilder<Window1ModeATimer>("Window1.ModeATimer", &Timer::Lookup())
                                          .Property("Index", &PaneChild::SetIndex, &PaneChild::Index)
                                          .Build();
    return record;
}

// Built the same way as the mode A record. The name differs, so the two timers register as
// different classes even though they share one design block.
const ClassRecord& Window1ModeBTimer::Lookup() {
    static const ClassRecord record = ClassBuilder<Window1ModeBTimer>("Window1.ModeBTimer", &Timer::Lookup())
                                          .Property("Index", &PaneChild::SetIndex, &PaneChild::Index)
                                          .Build();
    return record;
}

// Each Handles entry ties a framework event to a member, so these four members run only when the
// framework raises those events.
const ClassRecord& Window1::Lookup() {
    static const ClassRecord record = ClassBuilder<Window1>("Window1.Window1", &Window::Lookup())
                                          .Handles(EventClose, &Window1::Event_Close)
                                          .Handles(EventCreateControls, &Window1::CreateControls)
                                          .Handles(EventLayout, &Window1::Layout)
                                          .Handles(EventOpen, &Window1::Event_Open)
                                          .Build();
    return record;
}

// The dark scheme test finds this same window by the record name "Window1.Window1" through
// GetImplicitWindow.
Ref<Window1> Window1::instance() {
    return ImplicitInstance<Window1>();
}

void Window1::Layout() {
    // The menu bar must be set before any menuEntry call, because menuEntry reads MenuBar() and
    // fails its nil check without one.
    SetMenuBar(MenuBar1::instance());
    // Applies the window-level block, Window1Design::Window, to this window.
    SetProperties(*this, Window1Design::Window);
}

void Window1::CreateControls() {
    CreateControls0();
}

// Each control follows the same steps in this order: create it by name, apply its design block,
// then bind handlers by looking the control up again by that name. Binding before creation would
// find no control.
void Window1::CreateControls0() {
    namespace D = Window1Design;
    NewControl(*this, Listbox::Lookup(), "ListBox1");
    // The first twelve controls pass FontInCode::SizeThenUnit with a size of 12.0. From
    // StaticText7 on, the labels and the Stop button pass FontInCode::Unit with no size.
    DesignControl<Listbox>(*this, "ListBox1", D::ListBox1, FontInCode::SizeThenUnit, 12.0f);
    BindEvent(*this, ControlByName("ListBox1"), Control::EventOpen, &Window1::ListBox1_Open, "( Listbox )");

    NewControl(*this, PushButton::Lookup(), "Start");
    DesignControl<PushButton>(*this, "Start", D::Start, FontInCode::SizeThenUnit, 12.0f);
    BindEvent(*this, ControlByName("Start"), PushButton::EventAction, &Window1::Start_Action,
              "( PushButton )");

    NewControl(*this, TextField::Lookup(), "EditField1");
    DesignControl<TextField>(*this, "EditField1", D::EditField1, FontInCode::SizeThenUnit, 12.0f);
    BindEvent(*this, ControlByName("EditField1"), TextField::EventTextChange, &Window1::EditField1_TextChange,
              "( TextField )");

    NewControl(*this, Label::Lookup(), "StaticText1");
    DesignControl<Label>(*this, "StaticText1", D::StaticText1, FontInCode::SizeThenUnit, 12.0f);

    NewControl(*this, Label::Lookup(), "StaticText2");
    DesignControl<Label>(*this, "StaticText2", D::StaticText2, FontInCode::SizeThenUnit, 12.0f);

    NewControl(*this, TextField::Lookup(), "EditField2");
    DesignControl<TextField>(*this, "EditField2", D::EditField2, FontInCode::SizeThenUnit, 12.0f);
    BindEvent(*this, ControlByName("EditField2"), TextField::EventTextChange, &Window1::EditField2_TextChange,
              "( TextField )");
    // EditField2 is the only control with two handlers: one for text changes and one for its open
    // event.
    BindEvent(*this, ControlByName("EditField2"), Control::EventOpen, &Window1::EditField2_Open,
              "( TextField )");

    NewControl(*this, GroupBox::Lookup(), "GroupBox1");
    DesignControl<GroupBox>(*this, "GroupBox1", D::GroupBox1, FontInCode::SizeThenUnit, 12.0f);

    NewControl(*this, RadioButton::Lookup(), "RadioButton1");
    DesignControl<RadioButton>(*this, "RadioButton1", D::RadioButton1, FontInCode::SizeThenUnit, 12.0f);
    BindEvent(*this, ControlByName("RadioButton1"), RadioButton::EventAction, &Window1::RadioButton1_Action,
              "( RadioButton )");

    NewControl(*this, RadioButton::Lookup(), "RadioButton2");
    DesignControl<RadioButton>(*this, "RadioButton2", D::RadioButton2, FontInCode::SizeThenUnit, 12.0f);
    BindEvent(*this, ControlByName("RadioButton2"), RadioButton::EventAction, &Window1::RadioButton2_Action,
              "( RadioButton )");

    NewControl(*this, Label::Lookup(), "StaticText5");
    DesignControl<Label>(*this, "StaticText5", D::StaticText5, FontInCode::SizeThenUnit, 12.0f);

    NewControl(*this, Label::Lookup(), "StaticText6");
    DesignControl<Label>(*this, "StaticText6", D::StaticText6, FontInCode::SizeThenUnit, 12.0f);

    NewControl(*this, Label::Lookup(), "StaticText7");
    DesignControl<Label>(*this, "StaticText7", D::StaticText7, FontInCode::Unit);

    NewControl(*this, PushButton::Lookup(), "Stop");
    DesignControl<PushButton>(*this, "Stop", D::Stop, FontInCode::Unit);
    BindEvent(*this, ControlByName("Stop"), PushButton::EventAction, &Window1::Stop_Action, "( PushButton )");

    NewControl(*this, Label::Lookup(), "StaticText8");
    DesignControl<Label>(*this, "StaticText8", D::StaticText8, FontInCode::Unit);

    NewControl(*this, Label::Lookup(), "StaticText9");
    DesignControl<Label>(*this, "StaticText9", D::StaticText9, FontInCode::Unit);

    NewControl(*this, Label::Lookup(), "StaticText91");
    DesignControl<Label>(*this, "StaticText91", D::StaticText91, FontInCode::Unit);

    // The timers are created from their own subclass records but designed as plain Timer, and both
    // take the single D::Timer block.
    NewControl(*this, Window1ModeATimer::Lookup(), "ModeATimer");
    DesignControl<Timer>(*this, "ModeATimer", D::Timer);
    BindEvent(*this, ControlByName("ModeATimer"), Timer::EventAction, &Window1::ModeATimer_Action,
              "( Timer )");

    NewControl(*this, Window1ModeBTimer::Lookup(), "ModeBTimer");
    DesignControl<Timer>(*this, "ModeBTimer", D::Timer);
    BindEvent(*this, ControlByName("ModeBTimer"), Timer::EventAction, &Window1::ModeBTimer_Action,
              "( Timer )");

    // Warning is created last. Its design starts it hidden.
    NewControl(*this, Label::Lookup(), "Warning");
    DesignControl<Label>(*this, "Warning", D::Warning, FontInCode::Unit);
}

// Each getter looks its control up by the name string used in CreateControls0 and casts it to the
// kind it was created as. Renaming a control means changing both places.
Ref<Listbox> Window1::ListBox1() {
    return RuntimeCheckCast<Listbox>(ControlByName("ListBox1"));
}
Ref<PushButton> Window1::Start() {
    return RuntimeCheckCast<PushButton>(ControlByName("Start"));
}
Ref<TextField> Window1::EditField1() {
    return RuntimeCheckCast<TextField>(ControlByName("EditField1"));
}
Ref<Label> Window1::StaticText1() {
    return RuntimeCheckCast<Label>(ControlByName("StaticText1"));
}
Ref<Label> Window1::StaticText2() {
    return RuntimeCheckCast<Label>(ControlByName("StaticText2"));
}
Ref<TextField> Window1::EditField2() {
    return RuntimeCheckCast<TextField>(ControlByName("EditField2"));
}
Ref<GroupBox> Window1::GroupBox1() {
    return RuntimeCheckCast<GroupBox>(ControlByName("GroupBox1"));
}
Ref<RadioButton> Window1::RadioButton1() {
    return RuntimeCheckCast<RadioButton>(ControlByName("RadioButton1"));
}
Ref<RadioButton> Window1::RadioButton2() {
    return RuntimeCheckCast<RadioButton>(ControlByName("RadioButton2"));
}
Ref<Label> Window1::StaticText5() {
    return RuntimeCheckCast<Label>(ControlByName("StaticText5"));
}
Ref<Label> Window1::StaticText6() {
    return RuntimeCheckCast<Label>(ControlByName("StaticText6"));
}
Ref<Label> Window1::StaticText7() {
    return RuntimeCheckCast<Label>(ControlByName("StaticText7"));
}
Ref<PushButton> Window1::Stop() {
    return RuntimeCheckCast<PushButton>(ControlByName("Stop"));
}
Ref<Label> Window1::StaticText8() {
    return RuntimeCheckCast<Label>(ControlByName("StaticText8"));
}
Ref<Label> Window1::StaticText9() {
    return RuntimeCheckCast<Label>(ControlByName("StaticText9"));
}
Ref<Label> Window1::StaticText91() {
    return RuntimeCheckCast<Label>(ControlByName("StaticText91"));
}
// Returns the base Timer type, not Window1ModeATimer, because that is how the control was
// designed.
Ref<Timer> Window1::ModeATimer() {
    return RuntimeCheckCast<Timer>(ControlByName("ModeATimer"));
}
Ref<Timer> Window1::ModeBTimer() {
    return RuntimeCheckCast<Timer>(ControlByName("ModeBTimer"));
}
Ref<Label> Window1::Warning() {
    return RuntimeCheckCast<Label>(ControlByName("Warning"));
}

// Shared helper for the menu getters: it takes the current menu bar, checks it for nil, finds the
// item by name, and casts the item to T.
template <class T> Ref<T> Window1::menuEntry(const char* name) {
    Ref<Ovelund::MenuBar> bar = MenuBar();
    return RuntimeCheckCast<T>(CheckNil(bar).FindItem(name));
}

// The items under the application menu are typed as AppleMenuItem rather than MenuItem.
Ref<AppleMenuItem> Window1::CheckforUpdateMenu() {
    return menuEntry<AppleMenuItem>("CheckforUpdateMenu");
}
Ref<AppleMenuItem> Window1::AppleAbout() {
    return menuEntry<AppleMenuItem>("AppleAbout");
}
Ref<MenuItem> Window1::CheckforUpdateCheckNow() {
    return menuEntry<MenuItem>("CheckforUpdateCheckNow");
}
Ref<MenuItem> Window1::EditMenu() {
    return menuEntry<MenuItem>("EditMenu");
}
Ref<MenuItem> Window1::EditClear() {
    return menuEntry<MenuItem>("EditClear");
}
Ref<MenuItem> Window1::EditPaste() {
    return menuEntry<MenuItem>("EditPaste");
}
Ref<MenuItem> Window1::EditCopy() {
    return menuEntry<MenuItem>("EditCopy");
}
Ref<MenuItem> Window1::EditCut() {
    return menuEntry<MenuItem>("EditCut");
}
Ref<MenuItem> Window1::UntitledMenu0() {
    return menuEntry<MenuItem>("UntitledMenu0");
}
Ref<MenuItem> Window1::EditUndo() {
    return menuEntry<MenuItem>("EditUndo");
}
Ref<MenuItem> Window1::FileMenu() {
    return menuEntry<MenuItem>("FileMenu");
}
// The quit item is cast to QuitMenuItem, so the stored item must be of that kind.
Ref<QuitMenuItem> Window1::FileQuit() {
    return menuEntry<QuitMenuItem>("FileQuit");
}
