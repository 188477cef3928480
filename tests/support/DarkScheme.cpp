/*
 * Builds a dark palette, installs it as the application's palette for a scope, and measures the
 * colour and contrast of text in a rendered widget. A test installs ScopedApplicationPalette with
 * DarkPalette(), grabs a widget to an image, gets the widget's text rectangle from TextArea in the
 * widget's coordinates, and passes both to ReadText. ReadText takes the most frequent colour in
 * that area as the background and the colour with the highest contrast against it as the text.
 * Installing and restoring both flush posted events, so the widgets carry the palette before
 * anything renders them.
 */
#include "support/DarkScheme.h"

#include "framework/qt/BackgroundPalette.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOption>

#include <map>

// HexArgb prints #AARRGGBB, so colours that differ only in alpha, such as the half-transparent
// placeholder text, still look different in failure messages.
void PrintTo(const QColor& color, std::ostream* out) {
    *out << color.name(QColor::HexArgb).toStdString();
}

namespace testing_support {

QPalette DarkPalette() {
    const QColor window(0x35, 0x35, 0x35);
    const QColor disabledText(0x7f, 0x7f, 0x7f);
    // The constructor derives every role from the one colour, and each setColor without a group
    // then sets a role in all groups; the Disabled settings come last because an all-group
    // setColor after them would overwrite them.
    QPalette palette(window);
    palette.setColor(QPalette::Window, window);
    palette.setColor(QPalette::WindowText, Qt::white);
    palette.setColor(QPalette::Base, QColor(0x2a, 0x2a, 0x2a));
    palette.setColor(QPalette::AlternateBase, QColor(0x42, 0x42, 0x42));
    palette.setColor(QPalette::ToolTipBase, Qt::white);
    palette.setColor(QPalette::ToolTipText, QColor(0x35, 0x35, 0x35));
    palette.setColor(QPalette::Text, Qt::white);
    palette.setColor(QPalette::Button, window);
    palette.setColor(QPalette::ButtonText, Qt::white);
    palette.setColor(QPalette::BrightText, Qt::red);
    palette.setColor(QPalette::Light, QColor(0x50, 0x50, 0x50));
    palette.setColor(QPalette::Midlight, QColor(0x42, 0x42, 0x42));
    palette.setColor(QPalette::Mid, QColor(0x23, 0x23, 0x23));
    palette.setColor(QPalette::Dark, QColor(0x23, 0x23, 0x23));
    palette.setColor(QPalette::Shadow, QColor(0x14, 0x14, 0x14));
    palette.setColor(QPalette::Link, QColor(0x2a, 0x82, 0xda));
    palette.setColor(QPalette::LinkVisited, QColor(0x82, 0x5a, 0xda));
    palette.setColor(QPalette::Highlight, QColor(0x2a, 0x82, 0xda));
    palette.setColor(QPalette::HighlightedText, Qt::black);
    palette.setColor(QPalette::PlaceholderText, QColor(0xff, 0xff, 0xff, 0x80));
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(QPalette::Disabled, role, disabledText);
    palette.setColor(QPalette::Disabled, QPalette::Highlight, QColor(0x50, 0x50, 0x50));
    palette.setColor(QPalette::Disabled, QPalette::HighlightedText, disabledText);
    return palette;
}

// saved_ is taken in the initialiser list, before setPalette, so the destructor puts back the
// palette that was in effect at construction; copying is deleted so that the restore runs only
// once.
ScopedApplicationPalette::ScopedApplicationPalette(const QPalette& palette)
    : saved_(QApplication::palette()) {
    QApplication::setPalette(palette);
    // The widgets take the new palette from posted events, as from a change of the desktop's scheme.
    QCoreApplication::sendPostedEvents();
}

ScopedApplicationPalette::~ScopedApplicationPalette() {
    QApplication::setPalette(saved_);
    QCoreApplication::sendPostedEvents();
}

TextReading ReadText(const QImage& image, const QRect& area) {
    // Clips the area to the image; when nothing is left, no pixel is counted and the reading keeps
    // its defaults: invalid colours and contrast 1.
    const QRect inside = area.intersected(image.rect());
    std::map<QRgb, int> counts;
    // Alpha is forced to opaque, so pixels that differ only in alpha count as one colour.
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            ++counts[image.pixel(x, y) | 0xff000000u];
    TextReading reading;
    int most = 0;
    // std::map goes through the colours in ascending QRgb order and only a strictly larger count
    // replaces the current one, so a tie goes to the lower value: with 50 pixels each of #353535
    // and #ffffff, #353535 is the background.
    for (const auto& [rgb, count] : counts)
        if (count > most) {
            most = count;
            reading.background = QColor::fromRgb(rgb);
        }
    reading.text = reading.background;
    // A colour becomes the text only when its contrast beats the best so far, which starts at 1;
    // for example, 70 pixels of #353535 and 30 of white give a background of #353535 and white
    // text.
    for (const auto& [rgb, count] : counts) {
        const double contrast = Ovelund::ContrastRatio(QColor::fromRgb(rgb), reading.background);
        if (contrast > reading.contrast) {
            reading.contrast = contrast;
            reading.text = QColor::fromRgb(rgb);
        }
    }
    return reading;
}

// Each case builds the style option its widget would paint with and asks the widget's own style
// for the text rectangle, so the result follows whichever style is in use.
QRect TextArea(QWidget* widget) {
    QStyle* style = widget->style();
    if (auto* label = qobject_cast<QLabel*>(widget))
        return label->contentsRect();
    if (auto* box = qobject_cast<QGroupBox*>(widget)) {
        QStyleOptionGroupBox option;
        option.initFrom(box);
        option.text = box->title();
        option.lineWidth = 1;
        option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
        option.textAlignment = box->alignment();
        return style->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, box);
    }
    if (auto* button = qobject_cast<QPushButton*>(widget)) {
        QStyleOptionButton option;
        option.initFrom(button);
        option.text = button->text();
        // Styles can set aside room for a default button's frame, so this feature is set to get
        // the rectangle of the button as it is drawn.
        if (button->isDefault())
            option.features |= QStyleOptionButton::DefaultButton;
        return style->subElementRect(QStyle::SE_PushButtonContents, &option, button);
    }
    if (auto* radio = qobject_cast<QRadioButton*>(widget)) {
        QStyleOptionButton option;
        option.initFrom(radio);
        option.text = radio->text();
        return style->subElementRect(QStyle::SE_RadioButtonContents, &option, radio);
    }
    if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
        QStyleOptionFrame option;
        option.initFrom(edit);
        // A frameless field gets a line width of 0, so its contents rectangle is not inset by a
        // frame.
        option.lineWidth =
            edit->hasFrame() ? style->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, edit) : 0;
        return style->subElementRect(QStyle::SE_LineEditContents, &option, edit);
    }
    // The viewport is a child of the scroll area, so its geometry is already in the widget's
    // coordinates; a widget of none of these types gives its whole rect.
    if (auto* area = qobject_cast<QAbstractScrollArea*>(widget))
        return area->viewport()->geometry();
    return widget->rect();
}

} // namespace testing_support
