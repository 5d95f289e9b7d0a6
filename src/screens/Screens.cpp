#include "screens/Screens.h"

void registerScreens() {
    // One line per folder.
}
