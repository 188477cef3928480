// The application's two menu handlers open the windows above common/, so they are defined up here.

#include "about/AboutBox.h"
#include "common/App.h"
#include "update/selfTest.h"

using namespace Ovelund;

bool App::AppleAbout_Action() {
    Ref<AboutBox> window = AboutBox::instance();
    CheckNil(window).Show();
    return false;
}

bool App::CheckforUpdateCheckNow_Action() {
    Ref<selfTest> window = selfTest::instance();
    CheckNil(window).Show();
    return false;
}
