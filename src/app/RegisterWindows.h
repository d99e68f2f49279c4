#pragma once

// Puts every window the menu can open into the command registry.
void registerWindows();
