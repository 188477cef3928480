#pragma once
// A dark desktop colour scheme for the tests, and a reading of the contrast of text in rendered widgets.

#include <QColor>
#include <QImage>
#include <QPalette>
#include <QRect>

#include <ostream>

class QWidget;

// Colours in test messages: by name.
void PrintTo(const QColor& color, std::ostream* out);

namespace testing_support {

// A dark scheme as desktops hand it to the toolkit's Fusion style: grey window and buttons, darker base,
// white text, blue highlight with black text.
QPalette DarkPalette();

// Makes `palette` the application's palette for the life of the scope, as a change of the desktop's scheme
// does, and restores the one before.
class ScopedApplicationPalette {
public:
    explicit ScopedApplicationPalette(const QPalette& palette);
    ~ScopedApplicationPalette();
    ScopedApplicationPalette(const ScopedApplicationPalette&) = delete;
    ScopedApplicationPalette& operator=(const ScopedApplicationPalette&) = delete;

private:
    QPalette saved_;
};

struct TextReading {
    QColor text, background;
    double contrast = 1;
};

// The text drawn in `area` of `image`: its most common colour is the one behind the text, and the pixel
// that differs most from it (the middle of a stroke, where the text's own colour shows) is the text's.
TextReading ReadText(const QImage& image, const QRect& area);

// Where a control draws its text: a label's contents, a button's or radio button's label, a group box's
// title, a text field's text, a list's rows; in the coordinates of `widget`.
QRect TextArea(QWidget* widget);

} // namespace testing_support
