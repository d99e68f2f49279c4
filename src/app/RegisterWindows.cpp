#include "app/RegisterWindows.h"

#include "app/CommandRegistry.h"

void registerWindows() {
    // Feature folders add their windows here as they come.
    (void)CommandRegistry::instance();
}
