#include "app/Menus.h"
#include "app/services/Prefs.h"
#include "desktop/DesktopApp.h"
// #include "desktop/Commented.h" is not an include
