#include "framework/qt/BackgroundPalette.h"

#include <QtGlobal>

#include <algorithm>
#include <cmath>

namespace Ovelund {

namespace {

// Disabled text: greyed out as the toolkit's light palette greys it on white.
constexpr double kGreyedContrast = 1.8;

double LinearChannel(int channel) {
    const double value = channel / 255.0;
    return value <= 0.04045 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
}

double RelativeLuminance(const QColor& color) {
    const QColor rgb = color.toRgb();
    return 0.2126 * LinearChannel(rgb.red()) + 0.7152 * LinearChannel(rgb.green()) +
           0.0722 * LinearChannel(rgb.blue());
}

// `share` of the way from `from` to `to`.
QColor Mix(const QColor& from, const QColor& to, double share) {
    const QColor a = from.toRgb();
    const QColor b = to.toRgb();
    auto channel = [share](int x, int y) {
        return qRound(x + (y - x) * share);
    };
    return QColor(channel(a.red(), b.red()), channel(a.green(), b.green()), channel(a.blue(), b.blue()));
}

bool DarkInkReads(const QColor& background) {
    return ContrastRatio(Qt::black, background) >= ContrastRatio(Qt::white, background);
}

// `color`, or moved towards black or white, whichever reads better on `background`, until its contrast with
// `background` reaches `ratio`. Black or white always reaches kReadableContrast: their ratios to any colour
// multiply to 21.
QColor WithContrast(const QColor& color, const QColor& background, double ratio) {
    const QColor ink = DarkInkReads(background) ? QColor(Qt::black) : QColor(Qt::white);
    constexpr int kSteps = 20;
    QColor shown = color;
    for (int step = 1; step <= kSteps && ContrastRatio(shown, background) < ratio; ++step)
        shown = Mix(color, ink, static_cast<double>(step) / kSteps);
    return shown;
}

} // namespace

double ContrastRatio(const QColor& first, const QColor& second) {
    const double a = RelativeLuminance(first);
    const double b = RelativeLuminance(second);
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

QPalette PaletteForBackground(const QColor& background, const QPalette& application) {
    QPalette palette = application;
    palette.setResolveMask(0);
    palette.setColor(QPalette::Window, background);
    if (ContrastRatio(application.color(QPalette::Active, QPalette::WindowText), background) >=
        kReadableContrast)
        return palette;

    // The shades follow the toolkit's own light palette, which they give on white: button a step from the
    // background towards the text, bevels shaded from the button.
    const bool darkInk = DarkInkReads(background);
    const QColor ink = darkInk ? QColor(Qt::black) : QColor(Qt::white);
    const QColor paper = darkInk ? QColor(Qt::white) : QColor(Qt::black);
    const QColor base = Mix(background, paper, 0.5);
    const QColor button = Mix(background, ink, 0.06);
    const QColor mid = button.darker(130);
    const QColor dark = button.darker(150);
    QColor placeholder = ink;
    placeholder.setAlpha(128);
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(role, ink);
    palette.setColor(QPalette::BrightText, paper);
    palette.setColor(QPalette::Base, base);
    palette.setColor(QPalette::AlternateBase, Mix(base, ink, 0.03));
    palette.setColor(QPalette::Button, button);
    palette.setColor(QPalette::Light, button.lighter(150));
    palette.setColor(QPalette::Midlight, mid.lighter(110));
    palette.setColor(QPalette::Mid, mid);
    palette.setColor(QPalette::Dark, dark);
    palette.setColor(QPalette::Shadow, dark.darker(135));
    palette.setColor(QPalette::PlaceholderText, placeholder);

    const QColor disabledInk = WithContrast(background, background, kGreyedContrast);
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(QPalette::Disabled, role, disabledInk);
    palette.setColor(QPalette::Disabled, QPalette::Base, button);

    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        palette.setColor(group, QPalette::HighlightedText,
                         WithContrast(application.color(group, QPalette::HighlightedText),
                                      application.color(group, QPalette::Highlight), kReadableContrast));
        for (QPalette::ColorRole role : {QPalette::Link, QPalette::LinkVisited})
            palette.setColor(group, role,
                             WithContrast(application.color(group, role), background, kReadableContrast));
    }
    return palette;
}

} // namespace Ovelund
