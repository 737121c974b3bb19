#include "app/services/Prefs.h"
#include "app/Menus.h"
