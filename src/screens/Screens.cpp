#include "screens/Screens.h"

#include "ui/window/root/View.h"

void registerScreens() {
    View::install();
    // One line per folder.
}
