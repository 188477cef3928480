/*
 * Holds one compile-time design block per control, in the order the about window stores them. Two
 * local macros build the blocks: one for buttons and one for labels. They fix every key except the
 * few that differ between controls. Both macros are undefined at the end, so they do not reach any
 * file that includes this one.
 */
#pragma once
// The stored designs of the about window and its controls, key by key in stored order.

#include "common/WindowDesign.h"
#include "framework/controls/Label.h"
#include "framework/core/DesignBlock.h"

namespace AboutBoxDesign {

using namespace Ovelund::design;
using Ovelund::Label;

// This is the stored design that AboutBox::Layout applies to the window itself.
inline constexpr auto Window = STORED_WINDOW_DESIGN(264, 335, 0, "About...", false);

// Every button sits at left 72 and is 120 wide and 21 high. Only the name, top, tab index, caption
// and the Default flag vary between buttons. The tops step by 37: 180, 217 and 254.
#define ABOUT_BUTTON(name, top, tabIndex, caption, isDefault)                                                \
    OVELUND_DESIGN_BLOCK(String{"InitialParent", ""}, Boolean{"Underline", false}, Boolean{"Italic", false}, \
                         Boolean{"Bold", true}, String{"TextFont", "System"}, Int32{"ButtonStyle", 0},       \
                         Boolean{"AutoDeactivate", true}, String{"HelpTag", ""}, Boolean{"Visible", true},   \
                         Boolean{"Enabled", true}, Boolean{"Cancel", false}, Boolean{"Default", isDefault},  \
                         String{"Caption", caption}, Boolean{"TabStop", true}, Int32{"TabIndex", tabIndex},  \
                         TRAILING_PLACEMENT_KEYS(72, top, 120, 21, false, name))

// Labels always get black, non-selectable, non-transparent text. Unlike in the button block,
// TabStop comes after the placement keys here, and the keys stay in stored order.
#define ABOUT_LABEL(name, left, top, width, height, tabIndex, font, bold, align, multiline, text, lock)      \
    OVELUND_DESIGN_BLOCK(                                                                                    \
        String{"InitialParent", ""}, String{"DataField", ""}, String{"DataSource", ""},                      \
        Boolean{"Underline", false}, Boolean{"Italic", false}, Boolean{"Bold", bold},                        \
        String{"TextFont", font}, Boolean{"AutoDeactivate", true}, String{"HelpTag", ""},                    \
        Boolean{"Transparent", false}, Boolean{"Selectable", false}, Boolean{"Visible", true},               \
        Boolean{"Enabled", true}, Boolean{"Multiline", multiline}, Color{"TextColor", 0, 0, 0},              \
        Enum<Label::Align>{"TextAlign", align}, String{"Text", text}, Int32{"TabIndex", tabIndex},           \
        TRAILING_PLACEMENT_KEYS(left, top, width, height, lock, name), Boolean{"TabStop", true})

inline constexpr auto PushButton1 = ABOUT_BUTTON("PushButton1", 180, 0, "Email Author", false);
inline constexpr auto PushButton2 = ABOUT_BUTTON("PushButton2", 217, 1, "Visit Web Site", false);
// Carriage returns separate the lines of this text, which is why it is the one label with
// Multiline set to true.
inline constexpr auto StaticText2 =
    ABOUT_LABEL("StaticText2", 80, 86, 104, 87, 2, "System", false, Label::Align::Center, true,
                "Developed by\rAldomir\r\rSr. Beta Tester\rCorvath", false);
inline constexpr auto StaticText1 = ABOUT_LABEL("StaticText1", 20, 20, 224, 45, 3, "Arial", true,
                                                Label::Align::Center, false, "Tarnwick", false);
// The caption spans left 77 to 131 and its value starts at 128, so the two overlap by 3. The value
// is right-aligned.
inline constexpr auto StaticText3 = ABOUT_LABEL("StaticText3", 77, 60, 54, 20, 4, "Arial", true,
                                                Label::Align::Left, false, "Version:", false);
// This stored text shows only until AboutBox::StaticText4_Open replaces it with the running
// version.
inline constexpr auto StaticText4 = ABOUT_LABEL("StaticText4", 128, 60, 59, 20, 5, "Arial", true,
                                                Label::Align::Right, false, "2.2.0 Intel", false);
// This is the only button design passed true for isDefault.
inline constexpr auto Kagi = ABOUT_BUTTON("Kagi", 254, 6, "Support Dravik", true);
// This is the only design passed true for the last placement argument. It sits at top 296, below
// every other control.
inline constexpr auto Label1 =
    ABOUT_LABEL("Label1", 20, 296, 224, 20, 7, "System", false, Label::Align::Center, false,
                "Icon: M. Calloway, pix.example.org", true);

#undef ABOUT_BUTTON
#undef ABOUT_LABEL

} // namespace AboutBoxDesign
